/*
 * Compares the files on disk with the list of played clips, so both a missing and a leftover file
 * fail.
 */
#include <doctest/doctest.h>

#include <set>
#include <string>

#include "tests/tools/audio/audio_assets.h"

using namespace audio_assets;

TEST_CASE("each audio folder holds exactly the clips the game plays from it, and nothing else") {
  struct Folder {
    const char* path;
    bool music;
    const char* extension;
    std::size_t count;
  };
  for (const Folder& f : {Folder{"Audio/SE", false, ".wav", 29}, Folder{"Audio/BGM", true, ".score", 6}}) {
    CAPTURE(f.path);
    std::set<std::string> expected;
    for (const PlayedClip& clip : PlayedClipsOf(f.music)) expected.insert(clip.name + f.extension);
    // A set drops repeats, so a name listed twice shows up here as a short count.
    CHECK(expected.size() == f.count);
    CHECK(FileNamesIn(f.path) == expected);
  }
}
