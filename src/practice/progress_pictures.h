#pragma once
// The pictures of the progress page: "PROGRESS?" and the chart's name (progress_page.h), in any
// letter case. UI thread only (they draw text).

#include <string_view>

#include <QImage>

namespace kelwise {

struct ProgressView;

bool IsProgressPictureName(std::string_view name);

// The chart named; a null picture for any other name.
QImage ProgressPicture(std::string_view name, const ProgressView& view, int scale = 1);

}  // namespace kelwise
