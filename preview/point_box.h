// A rectangle on a page, in points from its top-left corner.
#ifndef DDZ_PREVIEW_POINT_BOX_H_
#define DDZ_PREVIEW_POINT_BOX_H_

namespace ddz::preview {

struct PointBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const PointBox&) const = default;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_POINT_BOX_H_
