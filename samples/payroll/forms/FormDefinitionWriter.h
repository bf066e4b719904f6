// Turns a payroll form description into a screen or print-form definition
// file: the sections are composed for the definition file builder, and the
// result is read and written back through qvscreenread so that the file is
// laid out as the definition writer lays it out.
#pragma once

#include <string>

#include "samples/payroll/forms/FormDescription.h"

namespace payroll_forms {

class FormDefinitionWriter {
public:
    // Field-definition record sizes of screens and print forms.
    static constexpr int kScreenRecord = 16;
    static constexpr int kPrintRecord = 20;

    // The definition in the builder's description language.
    static std::string BuilderText(const FormDescription& form);
    // Writes the definition file (through a temporary file in its folder);
    // throws DescriptionError with the reader's or writer's code on failure.
    static void Write(const FormDescription& form, const std::string& path);
};

}  // namespace payroll_forms
