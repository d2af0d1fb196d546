// The only place that compiles stb_rect_pack, kept private to this file.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

#include "tools/art/atlas/rect_pack.h"

namespace tools::art {

bool PackRects(std::vector<PackedRect>& rects, int bin_width, int bin_height) {
  // One node per pixel of bin width lets stb_rect_pack work with exact widths instead of rounding
  // them up. The context points into this vector, so it must live until packing ends.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(bin_width));
  stbrp_context context;
  stbrp_init_target(&context, bin_width, bin_height, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
  std::vector<stbrp_rect> packed(rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i) {
    packed[i].id = static_cast<int>(i);
    packed[i].w = rects[i].width;
    packed[i].h = rects[i].height;
  }
  const int all = stbrp_pack_rects(&context, packed.data(), static_cast<int>(packed.size()));
  // The id leads each result back to its own rectangle, whatever order the packer leaves them in.
  for (const stbrp_rect& r : packed) {
    rects[static_cast<std::size_t>(r.id)].x = r.x;
    rects[static_cast<std::size_t>(r.id)].y = r.y;
  }
  // On false the positions are not usable, though the sizes are unchanged and can be packed again.
  return all == 1;
}

}  // namespace tools::art
