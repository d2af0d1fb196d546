/*
 * Compares the played clips pair by pair, music and effects together, to catch copies and near
 * copies.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "tests/tools/audio/audio_assets.h"
#include "tests/tools/audio/clip_measures.h"

using namespace audio_assets;
using namespace audio_measures;

TEST_CASE("every clip sounds different from every other") {
  const std::vector<PlayedClip>& clips = PlayedClips();
  std::vector<std::vector<double>> pictures;
  // Fingerprints are taken once per clip, in list order, so the pair loop only multiplies short
  // vectors.
  for (const PlayedClip& clip : clips) pictures.push_back(Fingerprint(Samples(Clip(clip))));
  for (std::size_t a = 0; a < clips.size(); ++a) {
    for (std::size_t b = a + 1; b < clips.size(); ++b) {
      CAPTURE(clips[a].name);
      CAPTURE(clips[b].name);
      // Catches exact copies; the similarity limit also catches copies with small changes.
      CHECK(Clip(clips[a]).samples != Clip(clips[b]).samples);
      CHECK(Similarity(pictures[a], pictures[b]) < 0.95);
    }
  }
}
