/*
 * Finds and loads the clips below a folder of the assets root, a process-wide path that starts as
 * "assets". LoadFolder checks that the directory exists, has ClipFiles collect and sort the paths,
 * then loads them one by one, so a failing file costs a warning and not the rest of the folder.
 */
#include "engine/audio/audio_clips.h"

#include <algorithm>
#include <utility>

#include "engine/log/debug.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

fs::path& Root() {
  static fs::path root = "assets";
  return root;
}

std::vector<fs::path> ClipFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
  // On an error the loop ends with the files found so far, and these are still returned.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // A file whose type cannot be queried counts as not regular and is passed over.
    if (it->is_regular_file(typeError) && AudioClip::IsClipFile(it->path())) files.push_back(it->path());
  }
  if (ec) Debug::LogWarning("Audio folder " + directory.string() + " could not be read to the end: " + ec.message());
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  // generic_string uses forward slashes on all platforms, which keeps separators from changing the
  // order.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
  return files;
}

}  // namespace

void AudioClips::SetAssetsRoot(fs::path root) { Root() = std::move(root); }

const fs::path& AudioClips::AssetsRoot() { return Root(); }

std::vector<std::shared_ptr<AudioClip>> AudioClips::LoadFolder(std::string_view folder) {
  return LoadFolder(Root(), folder);
}

std::vector<std::shared_ptr<AudioClip>> AudioClips::LoadFolder(const fs::path& root, std::string_view folder) {
  // operator/ drops the root when `folder` is an absolute path.
  const fs::path directory = root / fs::path(std::string(folder));
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) {
    Debug::LogWarning("No audio folder at " + directory.string());
    return {};
  }
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const fs::path& file : ClipFiles(directory)) {
    std::string error;
    if (std::shared_ptr<AudioClip> clip = AudioClip::Load(file, error)) {
      clips.push_back(std::move(clip));
    } else {
      Debug::LogWarning("Audio clip " + file.string() + " skipped: " + error);
    }
  }
  return clips;
}

}  // namespace hl
