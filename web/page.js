// Starts the game on the page: fetches its files and the game itself; a fault on the way is
// said on the page, never left as a blank screen.
const message = document.getElementById('message');

function say(text) {
  message.textContent = text;
  message.hidden = false;
}

async function fetchBytes(path) {
  let response;
  try {
    response = await fetch(path);
  } catch (error) {
    throw new Error(`${path} could not be fetched (${error.message}).`);
  }
  if (!response.ok) throw new Error(`${path} could not be loaded (${response.status} ${response.statusText}).`);
  return new Uint8Array(await response.arrayBuffer());
}

async function fetchGameFiles() {
  const list = JSON.parse(new TextDecoder().decode(await fetchBytes('files.json')));
  return Promise.all(list.map(async (path) => ({ path: `/${path}`, bytes: await fetchBytes(path) })));
}

function logLine(line) {
  if (line.startsWith('error: ')) console.error(line);
  else if (line.startsWith('warning: ')) console.warn(line);
  else console.log(line);
}

// The game's files and the game itself load side by side; the game waits for its files.
async function start() {
  const gameFiles = fetchGameFiles();
  // Handled below, once the game has been asked to start; not an unhandled fault meanwhile.
  gameFiles.catch(() => {});
  const module = await import('./harborlight.js').catch((error) => {
    throw new Error(`harborlight.js could not be loaded (${error.message}).`);
  });
  const game = module.default({
    canvas: document.getElementById('game'),
    gameFiles,
    print: logLine,
    printErr: logLine,
    onAbort: (reason) => say(`The game stopped unexpectedly. Reload the page to play again. (${reason})`),
  });
  await Promise.all([gameFiles, game]);
}

// Offline play: the service worker keeps every file of the site. It registers once the game
// is under way, so that its copying does not hold up the start.
function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('harborlight: no offline copy:', error.message));
}

start()
  .catch((error) => {
    console.error('harborlight:', error);
    const reason = /[.!?]$/.test(error.message) ? error.message : `${error.message}.`;
    say(`The game could not start: ${reason} Check the connection and reload the page.`);
  })
  .finally(keepOffline);
