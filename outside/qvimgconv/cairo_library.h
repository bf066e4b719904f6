// cairo and pango as the converter uses them, loaded by name when the first
// picture is drawn: a run that draws none never loads them and the
// libraries they need.
#pragma once

#include <pango/pangocairo.h>

namespace outside::qvimgconv {

// The entries the converter calls, each named after its function.
struct CairoLibrary {
    decltype(&::cairo_arc_negative) cairo_arc_negative = nullptr;
    decltype(&::cairo_clip) cairo_clip = nullptr;
    decltype(&::cairo_close_path) cairo_close_path = nullptr;
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;
    decltype(&::cairo_fill) cairo_fill = nullptr;
    decltype(&::cairo_fill_preserve) cairo_fill_preserve = nullptr;
    decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
    decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
    decltype(&::cairo_image_surface_get_height) cairo_image_surface_get_height = nullptr;
    decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;
    decltype(&::cairo_image_surface_get_width) cairo_image_surface_get_width = nullptr;
    decltype(&::cairo_line_to) cairo_line_to = nullptr;
    decltype(&::cairo_move_to) cairo_move_to = nullptr;
    decltype(&::cairo_new_path) cairo_new_path = nullptr;
    decltype(&::cairo_paint) cairo_paint = nullptr;
    decltype(&::cairo_rectangle) cairo_rectangle = nullptr;
    decltype(&::cairo_restore) cairo_restore = nullptr;
    decltype(&::cairo_rotate) cairo_rotate = nullptr;
    decltype(&::cairo_save) cairo_save = nullptr;
    decltype(&::cairo_scale) cairo_scale = nullptr;
    decltype(&::cairo_set_dash) cairo_set_dash = nullptr;
    decltype(&::cairo_set_fill_rule) cairo_set_fill_rule = nullptr;
    decltype(&::cairo_set_line_cap) cairo_set_line_cap = nullptr;
    decltype(&::cairo_set_line_join) cairo_set_line_join = nullptr;
    decltype(&::cairo_set_line_width) cairo_set_line_width = nullptr;
    decltype(&::cairo_set_source_rgb) cairo_set_source_rgb = nullptr;
    decltype(&::cairo_status) cairo_status = nullptr;
    decltype(&::cairo_stroke) cairo_stroke = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
    decltype(&::cairo_translate) cairo_translate = nullptr;
    decltype(&::cairo_user_to_device_distance) cairo_user_to_device_distance = nullptr;
    decltype(&::g_object_unref) g_object_unref = nullptr;
    decltype(&::pango_cairo_create_layout) pango_cairo_create_layout = nullptr;
    decltype(&::pango_cairo_show_layout) pango_cairo_show_layout = nullptr;
    decltype(&::pango_font_description_free) pango_font_description_free = nullptr;
    decltype(&::pango_font_description_from_string) pango_font_description_from_string = nullptr;
    decltype(&::pango_font_description_set_absolute_size) pango_font_description_set_absolute_size = nullptr;
    decltype(&::pango_font_description_set_weight) pango_font_description_set_weight = nullptr;
    decltype(&::pango_layout_get_baseline) pango_layout_get_baseline = nullptr;
    decltype(&::pango_layout_set_font_description) pango_layout_set_font_description = nullptr;
    decltype(&::pango_layout_set_text) pango_layout_set_text = nullptr;
};

// The entries, bound once for the process (the libraries stay loaded); null
// when a library or one of its entries cannot be found.
const CairoLibrary* Cairo();

}  // namespace outside::qvimgconv
