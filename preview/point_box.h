// Lengths on a page in points (1/72 inch), and a rectangle on a page in
// points from its top-left corner.
#ifndef DDZ_PREVIEW_POINT_BOX_H_
#define DDZ_PREVIEW_POINT_BOX_H_

namespace ddz::preview {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kPointsPerMm = 72 / 25.4;

struct PointBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const PointBox&) const = default;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_POINT_BOX_H_
