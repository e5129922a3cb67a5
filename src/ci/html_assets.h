#ifndef MORVEK_CI_HTML_ASSETS_H
#define MORVEK_CI_HTML_ASSETS_H

namespace morvek {

// The style sheet and the script of the HTML reports, written into each
// page whole: a page loads nothing.

// The page's CSS; svg_style_sheet() follows it in the same <style>.
const char* page_style_sheet();

// The page's script. It only adds interaction to what the page shows
// without it: tooltips at the pointer and beside the block chosen with the
// arrow keys in a focused band of the map, sorting of the tables by their
// header buttons, filtering of the listed rows, zooming of the map, and
// dimming all but one search's blocks. It reads the page, never the
// network.
const char* page_script();

}  // namespace morvek

#endif
