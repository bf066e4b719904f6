// cairo and pango bound by name: pangocairo brings cairo, pango and
// GObject with it, and its handle finds the entries of all of them.
#include "outside/qvimgconv/cairo_library.h"

#include <dlfcn.h>

namespace outside::qvimgconv {

namespace {

template <class F>
bool Bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

}  // namespace

const CairoLibrary* Cairo() {
    static const CairoLibrary* const bound = []() -> const CairoLibrary* {
        void* library = ::dlopen("libpangocairo-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static CairoLibrary c;
        const bool all =
            Bind(library, "cairo_arc_negative", c.cairo_arc_negative) &&
            Bind(library, "cairo_clip", c.cairo_clip) &&
            Bind(library, "cairo_close_path", c.cairo_close_path) &&
            Bind(library, "cairo_create", c.cairo_create) &&
            Bind(library, "cairo_destroy", c.cairo_destroy) && Bind(library, "cairo_fill", c.cairo_fill) &&
            Bind(library, "cairo_fill_preserve", c.cairo_fill_preserve) &&
            Bind(library, "cairo_image_surface_create", c.cairo_image_surface_create) &&
            Bind(library, "cairo_image_surface_get_data", c.cairo_image_surface_get_data) &&
            Bind(library, "cairo_image_surface_get_height", c.cairo_image_surface_get_height) &&
            Bind(library, "cairo_image_surface_get_stride", c.cairo_image_surface_get_stride) &&
            Bind(library, "cairo_image_surface_get_width", c.cairo_image_surface_get_width) &&
            Bind(library, "cairo_line_to", c.cairo_line_to) &&
            Bind(library, "cairo_move_to", c.cairo_move_to) &&
            Bind(library, "cairo_new_path", c.cairo_new_path) &&
            Bind(library, "cairo_paint", c.cairo_paint) &&
            Bind(library, "cairo_rectangle", c.cairo_rectangle) &&
            Bind(library, "cairo_restore", c.cairo_restore) &&
            Bind(library, "cairo_rotate", c.cairo_rotate) && Bind(library, "cairo_save", c.cairo_save) &&
            Bind(library, "cairo_scale", c.cairo_scale) &&
            Bind(library, "cairo_set_dash", c.cairo_set_dash) &&
            Bind(library, "cairo_set_fill_rule", c.cairo_set_fill_rule) &&
            Bind(library, "cairo_set_line_cap", c.cairo_set_line_cap) &&
            Bind(library, "cairo_set_line_join", c.cairo_set_line_join) &&
            Bind(library, "cairo_set_line_width", c.cairo_set_line_width) &&
            Bind(library, "cairo_set_source_rgb", c.cairo_set_source_rgb) &&
            Bind(library, "cairo_status", c.cairo_status) && Bind(library, "cairo_stroke", c.cairo_stroke) &&
            Bind(library, "cairo_surface_destroy", c.cairo_surface_destroy) &&
            Bind(library, "cairo_surface_flush", c.cairo_surface_flush) &&
            Bind(library, "cairo_translate", c.cairo_translate) &&
            Bind(library, "cairo_user_to_device_distance", c.cairo_user_to_device_distance) &&
            Bind(library, "g_object_unref", c.g_object_unref) &&
            Bind(library, "pango_cairo_create_layout", c.pango_cairo_create_layout) &&
            Bind(library, "pango_cairo_show_layout", c.pango_cairo_show_layout) &&
            Bind(library, "pango_font_description_free", c.pango_font_description_free) &&
            Bind(library, "pango_font_description_from_string", c.pango_font_description_from_string) &&
            Bind(library, "pango_font_description_set_absolute_size",
                 c.pango_font_description_set_absolute_size) &&
            Bind(library, "pango_font_description_set_weight", c.pango_font_description_set_weight) &&
            Bind(library, "pango_layout_get_baseline", c.pango_layout_get_baseline) &&
            Bind(library, "pango_layout_set_font_description", c.pango_layout_set_font_description) &&
            Bind(library, "pango_layout_set_text", c.pango_layout_set_text);
        return all ? &c : nullptr;
    }();
    return bound;
}

}  // namespace outside::qvimgconv
