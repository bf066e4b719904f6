// The recording writer with the HTML writer's own table operations, which
// documents call on the HTML writer directly rather than through the base.
#pragma once

#include <string>

#include "writers/testing/CQVXOutputRecordProc.h"

class CQVXOutputHtmlRecordProc : public CQVXOutputRecordProc {
public:
    int WriteTableStart(int layout, int width, int widthUnit, int border);
    int WriteRowStart();
    int WriteRowEnd();
    int WriteTableHeadData(const std::string& text, int width);
    int WriteTableData(const std::string& text, int align, int width);
    int WriteLinkTableData(const std::string& reference, const std::string& text, const std::string& frame);
    int WriteTableEnd();
    int WriteFormCaption(const std::string& caption);
};
