#pragma once

// Damages files the way disks, editors and hostile downloads do: flipped bits, cut-off
// ends, pieces of other files spliced in, extreme numbers and very deep nesting.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace robustness {

// How a kind of file nests, for the deep-nesting damage.
enum class Nesting {
  None,   // flat text: only very long lines and many copies of a line
  Json,   // arrays, objects and "children" lists
  Score,  // repeats "( ... )" and phrases that play phrases
};

struct MutationKinds {
  bool bytes = true;    // bit flips, byte values, cuts, deletions, copies, splices, numbers
  bool nesting = true;  // deep nesting of the file's own kind
  bool objectNesting = true;  // for JSON: objects whose children nest deep, not only bare values
};

class Mutator {
 public:
  Mutator(std::vector<std::string> seeds, Nesting nesting, MutationKinds kinds = {});

  // A mutant of one of the seeds; `how` lists the damage done, in order.
  std::string Make(hl::Rng& rng, std::string& how) const;
  std::size_t seedCount() const { return seeds_.size(); }

 private:
  void Damage(hl::Rng& rng, std::string& text, std::string& how) const;
  void Nest(hl::Rng& rng, std::string& text, std::string& how) const;

  std::vector<std::string> seeds_;
  Nesting nesting_;
  MutationKinds kinds_;
};

// A generator for one case: the same seed, family and index give the same case on every run.
hl::Rng CaseRng(std::uint64_t seed, const std::string& family, std::uint64_t index);

}  // namespace robustness
