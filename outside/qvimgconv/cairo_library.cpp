// cairo and pango bound by name: pangocairo brings cairo, pango and
// GObject with it, and its handle finds the entries of all of them.
#include "outside/qvimgconv/cairo_library.h"

#include "platform/module/system_library.h"

namespace outside::qvimgconv {

using platform::module::BindEntry;

// Binds the drawing functions of cairo and pango at run time and hands out one shared table of
// them. The first call opens the library and fills the table entry by entry; later calls return
// the same pointer. The result is all or nothing: if the library or a single entry is missing, the
// caller gets null and never a partly filled table. PlayEmf takes the table by reference, so a
// caller must test the pointer before passing it on.
const CairoLibrary* Cairo() {
    // The language runs this initializer once, even when several threads make the first call
    // together; the others wait for it. A failure is kept as well: after a null result, later
    // calls do not try again.
    static const CairoLibrary* const bound = []() -> const CairoLibrary* {
        void* library = platform::module::OpenSystemLibrary("libpangocairo-1.0.so.0");
        if (!library) return nullptr;
        // Static, because its address is returned and must stay valid after the lambda ends.
        static CairoLibrary c;
        // The chain stops at the first entry that fails, leaving the members after it null. A new
        // function needs both a member in CairoLibrary and a line here: without the line its
        // member stays null while this flag is still true, and the first call through it would
        // crash.
        const bool all =
            BindEntry(library, "cairo_arc_negative", c.cairo_arc_negative) &&
            BindEntry(library, "cairo_clip", c.cairo_clip) &&
            BindEntry(library, "cairo_close_path", c.cairo_close_path) &&
            BindEntry(library, "cairo_create", c.cairo_create) &&
            BindEntry(library, "cairo_destroy", c.cairo_destroy) &&
            BindEntry(library, "cairo_fill", c.cairo_fill) &&
            BindEntry(library, "cairo_fill_preserve", c.cairo_fill_preserve) &&
            BindEntry(library, "cairo_image_surface_create", c.cairo_image_surface_create) &&
            BindEntry(library, "cairo_image_surface_get_data", c.cairo_image_surface_get_data) &&
            BindEntry(library, "cairo_image_surface_get_height", c.cairo_image_surface_get_height) &&
            BindEntry(library, "cairo_image_surface_get_stride", c.cairo_image_surface_get_stride) &&
            BindEntry(library, "cairo_image_surface_get_width", c.cairo_image_surface_get_width) &&
            BindEntry(library, "cairo_line_to", c.cairo_line_to) &&
            BindEntry(library, "cairo_move_to", c.cairo_move_to) &&
            BindEntry(library, "cairo_new_path", c.cairo_new_path) &&
            BindEntry(library, "cairo_paint", c.cairo_paint) &&
            BindEntry(library, "cairo_rectangle", c.cairo_rectangle) &&
            BindEntry(library, "cairo_restore", c.cairo_restore) &&
            BindEntry(library, "cairo_rotate", c.cairo_rotate) &&
            BindEntry(library, "cairo_save", c.cairo_save) &&
            BindEntry(library, "cairo_scale", c.cairo_scale) &&
            BindEntry(library, "cairo_set_dash", c.cairo_set_dash) &&
            BindEntry(library, "cairo_set_fill_rule", c.cairo_set_fill_rule) &&
            BindEntry(library, "cairo_set_line_cap", c.cairo_set_line_cap) &&
            BindEntry(library, "cairo_set_line_join", c.cairo_set_line_join) &&
            BindEntry(library, "cairo_set_line_width", c.cairo_set_line_width) &&
            BindEntry(library, "cairo_set_source_rgb", c.cairo_set_source_rgb) &&
            BindEntry(library, "cairo_status", c.cairo_status) &&
            BindEntry(library, "cairo_stroke", c.cairo_stroke) &&
            BindEntry(library, "cairo_surface_destroy", c.cairo_surface_destroy) &&
            BindEntry(library, "cairo_surface_flush", c.cairo_surface_flush) &&
            BindEntry(library, "cairo_translate", c.cairo_translate) &&
            BindEntry(library, "cairo_user_to_device_distance", c.cairo_user_to_device_distance) &&
            BindEntry(library, "g_object_unref", c.g_object_unref) &&
            BindEntry(library, "pango_cairo_create_layout", c.pango_cairo_create_layout) &&
            BindEntry(library, "pango_cairo_show_layout", c.pango_cairo_show_layout) &&
            BindEntry(library, "pango_font_description_free", c.pango_font_description_free) &&
            BindEntry(library, "pango_font_description_from_string", c.pango_font_description_from_string) &&
            BindEntry(library, "pango_font_description_set_absolute_size",
                      c.pango_font_description_set_absolute_size) &&
            BindEntry(library, "pango_font_description_set_weight", c.pango_font_description_set_weight) &&
            BindEntry(library, "pango_layout_get_baseline", c.pango_layout_get_baseline) &&
            BindEntry(library, "pango_layout_set_font_description", c.pango_layout_set_font_description) &&
            BindEntry(library, "pango_layout_set_text", c.pango_layout_set_text);
        // A partly bound table is still in memory at this point, but its address is not given out.
        return all ? &c : nullptr;
    }();
    return bound;
}

}  // namespace outside::qvimgconv
