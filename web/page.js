// Starts the game on the page: fetches its files and the game itself, with the logo and a bar
// that fills as they arrive; a fault on the way is said on the page, never left as a blank
// screen.
const message = document.getElementById('message');
const bar = document.getElementById('progress');
const japanese = /^ja\b/i.test(navigator.language || '');

// What the player can do, in the device's language; the technical line goes below, small.
const faults = {
  webgl: {
    en: 'This browser cannot show the game. Open the page in an up-to-date browser, with hardware acceleration on.',
    ja: 'このブラウザではゲームを表示できません。最新のブラウザで、ハードウェアアクセラレーションを有効にして開いてください。',
  },
  network: {
    en: 'The game could not start: a file did not arrive. Check the connection and reload the page.',
    ja: 'ファイルが届かず、ゲームを始められませんでした。接続を確かめて、ページを再読み込みしてください。',
  },
  start: {
    en: 'The game could not start. Reload the page; if that does not help, clear this site\'s data in the browser settings (progress on this device is then lost).',
    ja: 'ゲームを始められませんでした。ページを再読み込みしてください。直らないときは、ブラウザの設定でこのサイトのデータを消去してください(この端末の進行状況は消えます)。',
  },
  stopped: {
    en: 'The game stopped unexpectedly. Reload the page to play on; your progress is saved.',
    ja: 'ゲームが止まりました。ページを再読み込みすると続きから遊べます。進行状況は保存されています。',
  },
  picture: {
    en: 'The game\'s picture could not be restored. Reload the page to play on; your progress is saved.',
    ja: 'ゲームの画面を戻せませんでした。ページを再読み込みすると続きから遊べます。進行状況は保存されています。',
  },
};

function showFault(kind, detail) {
  const texts = faults[kind] || faults.start;
  const what = document.createElement('p');
  what.textContent = japanese ? texts.ja : texts.en;
  const why = document.createElement('p');
  why.className = 'detail';
  why.textContent = detail || '';
  message.replaceChildren(what, why);
  message.hidden = false;
  document.documentElement.classList.add('faulted');
}

// The box that carries the save to another device: its code to copy or save as a file, or a
// code (pasted or from a file) to import, checked whole by the game before anything changes.
const moveTexts = {
  exportTitle: { en: 'Your save as a code', ja: 'セーブデータのコード' },
  exportNote: {
    en: 'Copy the code or save it as a file, then import it on the other device or browser, in the settings.',
    ja: 'コードをコピーするかファイルに保存し、別の端末やブラウザの設定で読み込んでください。',
  },
  importTitle: { en: 'Import a save', ja: 'セーブデータの読み込み' },
  importNote: {
    en: 'Paste a save code or open a save file. It replaces the progress on this device.',
    ja: 'セーブデータのコードを貼り付けるか、ファイルを開いてください。この端末の進行状況は置き換わります。',
  },
  copy: { en: 'Copy', ja: 'コピー' },
  copied: { en: 'Copied.', ja: 'コピーしました。' },
  saveFile: { en: 'Save as file', ja: 'ファイルに保存' },
  openFile: { en: 'Open file', ja: 'ファイルを開く' },
  import: { en: 'Import', ja: '読み込む' },
  close: { en: 'Close', ja: '閉じる' },
  imported: { en: 'Imported. Starting again from the save…', ja: '読み込みました。セーブデータから始め直します…' },
  notASave: {
    en: 'This is not a Harborlight save code. Nothing was changed.',
    ja: 'これは Harborlight のセーブデータではありません。何も変更していません。',
  },
  newer: {
    en: 'This save comes from a newer version of the game: reload the page to update, then import it again. Nothing was changed.',
    ja: '新しいバージョンのセーブデータです。ページを再読み込みして更新してから、もう一度読み込んでください。何も変更していません。',
  },
  damaged: {
    en: 'This save code is incomplete or mistyped: copy all of it again. Nothing was changed.',
    ja: 'コードが欠けているか、まちがっています。もう一度すべてコピーしてください。何も変更していません。',
  },
};
const say = (key) => (japanese ? moveTexts[key].ja : moveTexts[key].en);

function openSaveMove(importing, code, importCode, written) {
  document.getElementById('save-move')?.remove();
  const box = document.createElement('div');
  box.id = 'save-move';
  box.setAttribute('role', 'dialog');
  const title = document.createElement('h2');
  title.textContent = say(importing ? 'importTitle' : 'exportTitle');
  const note = document.createElement('p');
  note.textContent = say(importing ? 'importNote' : 'exportNote');
  const text = document.createElement('textarea');
  text.spellcheck = false;
  text.autocomplete = 'off';
  if (importing) {
    text.placeholder = 'HLSAVE1-…';
  } else {
    text.value = code;
    text.readOnly = true;
  }
  const status = document.createElement('p');
  status.className = 'status';
  status.setAttribute('aria-live', 'polite');
  const row = document.createElement('div');
  row.className = 'row';
  const button = (key, action) => {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = say(key);
    element.dataset.action = key;
    element.addEventListener('click', action);
    row.append(element);
    return element;
  };
  if (importing) {
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.txt,text/plain';
    picker.hidden = true;
    picker.addEventListener('change', async () => {
      if (picker.files && picker.files[0]) text.value = await picker.files[0].text();
    });
    box.append(picker);
    button('openFile', () => picker.click());
    const go = button('import', () => {
      const fault = importCode(text.value);
      if (fault !== 0) {
        status.textContent = say(fault === 1 ? 'notASave' : fault === 2 ? 'newer' : 'damaged');
        return;
      }
      status.textContent = say('imported');
      go.disabled = true;
      // Started again once the store has the imported save on disk.
      const wait = () => (written() ? location.reload() : setTimeout(wait, 50));
      wait();
    });
  } else {
    button('copy', async () => {
      text.select();
      try {
        await navigator.clipboard.writeText(code);
      } catch {
        document.execCommand('copy');
      }
      status.textContent = say('copied');
    });
    button('saveFile', () => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([`${code}\n`], { type: 'text/plain' }));
      link.download = 'harborlight-save.txt';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    });
  }
  button('close', () => box.remove());
  const panel = document.createElement('div');
  panel.className = 'panel';
  panel.append(title, note, text, status, row);
  box.append(panel);
  document.body.append(box);
}

// Bytes arrived over bytes to come, on the bar.
const progress = { done: 0, total: 1 };
function advance(bytes) {
  progress.done += bytes;
  bar.style.transform = `scaleX(${Math.min(1, progress.done / progress.total)})`;
}

class FetchFault extends Error {}

async function fetchResponse(path) {
  let response;
  try {
    response = await fetch(path);
  } catch (error) {
    throw new FetchFault(`${path} could not be fetched (${error.message}).`);
  }
  if (!response.ok) throw new FetchFault(`${path} could not be loaded (${response.status} ${response.statusText}).`);
  return response;
}

async function readBytes(response) {
  if (!response.body) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    advance(bytes.length);
    return bytes;
  }
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    advance(value.length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// On a first visit nothing keeps the site yet: what the page fetches goes into the cache the
// service worker fills for offline play, which then takes it from there rather than fetching
// it all again.
async function cacheFor(version) {
  if (!('caches' in self) || !('serviceWorker' in navigator) || navigator.serviceWorker.controller) return null;
  try {
    return await caches.open(`harborlight-${version}`);
  } catch {
    return null;
  }
}

// The files going into the cache; the worker registers once they are in.
const cached = [];

async function fetchFile(path, cache) {
  const response = await fetchResponse(path);
  const bytes = await readBytes(response);
  if (cache) {
    const type = response.headers.get('Content-Type');
    cached.push(cache.put(path, new Response(bytes, { headers: type ? { 'Content-Type': type } : {} })));
  }
  return bytes;
}

function logLine(line) {
  if (line.startsWith('error: ')) console.error(line);
  else if (line.startsWith('warning: ')) console.warn(line);
  else console.log(line);
}

// The game's files and the game itself load side by side; the game waits for its files.
async function start() {
  const listing = fetchResponse('files.json').then((response) => response.json());
  const game = import('./harborlight.js').catch((error) => {
    throw new FetchFault(`harborlight.js could not be loaded (${error.message}).`);
  });
  const { version, files, wasm } = await listing;
  progress.total = files.reduce((sum, [, size]) => sum + size, wasm);
  const cache = await cacheFor(version);
  const gameFiles = Promise.all(files.map(async ([path]) => ({ path: `/${path}`, bytes: await fetchFile(path, cache) })));
  const wasmBinary = fetchFile('harborlight.wasm', cache);
  // Handled below, once the game has been asked to start; not unhandled faults meanwhile.
  gameFiles.catch(() => {});
  wasmBinary.catch(() => {});
  const module = await game;
  const running = module.default({
    canvas: document.getElementById('game'),
    gameFiles,
    wasmBinary: await wasmBinary,
    print: logLine,
    printErr: logLine,
    showFault,
    openSaveMove,
    onAbort: (reason) => showFault('stopped', String(reason)),
  });
  await Promise.all([gameFiles, running]);
}

// Offline play: the service worker keeps every file of the site. It registers once the game
// is under way, so that its copying does not hold up the start.
//
// A returning player's browser looks for a new build only now and then: the page asks as
// soon as the game runs, and again whenever the player comes back to it. A new build installs
// beside the running game and is what the next start plays: the game on screen is never
// interrupted, and the progress is the store's, which every build reads.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  const check = (registration) =>
    registration.update().catch((error) => console.warn('harborlight: no check for a new build:', error.message));
  Promise.allSettled(cached)
    .then(() => navigator.serviceWorker.getRegistration())
    .then((existing) => {
      // Registered again only when it is not: this chromium never settles an update asked
      // for right after registering anew.
      if (existing) check(existing);
      else navigator.serviceWorker.register('sw.js').catch((error) => console.warn('harborlight: no offline copy:', error.message));
      document.addEventListener('visibilitychange', async () => {
        const registration = !document.hidden && (await navigator.serviceWorker.getRegistration());
        if (registration) check(registration);
      });
    });
}

start()
  .catch((error) => {
    console.error('harborlight:', error);
    showFault(error instanceof FetchFault ? 'network' : 'start', error.message);
  })
  .finally(keepOffline);
