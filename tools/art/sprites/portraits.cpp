#include "tools/art/sprites/catalogue.h"
#include "tools/art/sprites/portrait.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;
using C = Character;
constexpr int kPortraitSize = 176;

const Rgba kFair = Hex(0xffd9b8);
const Rgba kTan = Hex(0xe8b084);
const Rgba kBrownSkin = Hex(0xc98a5e);
const Rgba kPale = Hex(0xf2d2bc);

std::vector<Character> Cast() {
  std::vector<Character> cast;
  // Kyle, the young hero: spiky chestnut hair under a red headband, a blue vest.
  cast.push_back({"story_player_1_1", kFair, Hex(0xa8561f), Hex(0x2f7fe0), C::Hair::kSpiky, C::Hat::kHeadband,
                  kRed, C::Mouth::kGrin, C::Clothes::kVest, kSeaDeep, kRed});
  // Edward, the sailor: black hair, a sailor's cap, a striped shirt and a red neckerchief.
  cast.push_back({"story_chara_1_1", kTan, Hex(0x2b2420), Hex(0x5a3a22), C::Hair::kShort, C::Hat::kSailorCap,
                  kSeaDeep, C::Mouth::kSmile, C::Clothes::kStriped, Hex(0x25406e), kRed});
  cast.back().beard = true;
  // Elina, the doctor: long golden hair, a white coat with a red cross.
  cast.push_back({"story_chara_2_1", kFair, Hex(0xf2c14e), Hex(0x2fa860), C::Hair::kLong, C::Hat::kDoctorCap,
                  kWhite, C::Mouth::kOpenSmile, C::Clothes::kDoctorCoat, Hex(0xf4f7fa), Hex(0x3cc4b4)});
  cast.back().lashes = true;
  // Jack, the pirate boss: a black tricorn with a skull, an eye patch, a moustache, a red coat.
  cast.push_back({"story_boss_1_1", kPale, Hex(0x1e1a24), Hex(0x8a1c1c), C::Hair::kLong, C::Hat::kTricorn,
                  Hex(0x2a2530), C::Mouth::kSmirk, C::Clothes::kCoat, Hex(0xb3242a), Hex(0x1e1a24)});
  cast.back().angry = true;
  cast.back().eyepatch = true;
  cast.back().moustache = true;
  cast.back().earring = true;
  // Joey: a blond lad with freckles and a green headband.
  cast.push_back({"story_chara_3_1", kFair, Hex(0xffd24a), Hex(0x3a8a3a), C::Hair::kSpiky, C::Hat::kHeadband,
                  kGreen, C::Mouth::kOpenSmile, C::Clothes::kTee, Hex(0x48b04a), kGold});
  cast.back().freckles = true;
  // Tom: bald, a big ginger beard, an orange shirt.
  cast.push_back({"story_chara_4_1", kTan, Hex(0xd9642a), Hex(0x5a3a22), C::Hair::kBald, C::Hat::kNone, kWhite,
                  C::Mouth::kGrin, C::Clothes::kTee, kOrange, kWoodDark});
  cast.back().beard = true;
  cast.back().earring = true;
  // Ricardo: slick black hair, a moustache, a purple coat.
  cast.push_back({"story_chara_5_1", kBrownSkin, Hex(0x241c1c), Hex(0x4a2a1a), C::Hair::kSlick, C::Hat::kNone,
                  kWhite, C::Mouth::kSmirk, C::Clothes::kCoat, Hex(0x7a3fb8), kWhite});
  cast.back().moustache = true;
  // Leo: swept white hair, goggles, a teal jacket.
  cast.push_back({"story_chara_6_1", kBrownSkin, Hex(0xeef2f6), Hex(0x2a9ad8), C::Hair::kSwept, C::Hat::kGoggles,
                  kWhite, C::Mouth::kSmile, C::Clothes::kCoat, Hex(0x1f8f8a), kGold});
  // Serena: long wavy violet hair, a pink flower, a blue dress.
  cast.push_back({"story_chara_7_1", kFair, Hex(0x8a5ad8), Hex(0x7a3fb8), C::Hair::kWavy, C::Hat::kFlower,
                  Hex(0xff6fa8), C::Mouth::kSmile, C::Clothes::kDress, Hex(0x2e8ae6), kWhite});
  cast.back().lashes = true;
  return cast;
}

}  // namespace

SpriteGroup PortraitSprites() {
  SpriteGroup group{"portraits", {}};
  for (const Character& who : Cast()) group.sprites.push_back(DrawPortrait(who, kPortraitSize));
  // The characters who have not joined yet show only their outline.
  std::vector<Sprite> locked;
  for (const Sprite& s : group.sprites) {
    for (int i = 2; i <= 7; ++i) {
      if (s.name == "story_chara_" + std::to_string(i) + "_1") {
        locked.push_back(Silhouette("story_chara_" + std::to_string(i) + "_lock", s));
      }
    }
  }
  group.sprites.insert(group.sprites.end(), locked.begin(), locked.end());
  return group;
}

}  // namespace tools::art
