// Team development environments: teams, their products and the projects
// that products name, read from one environment file.
#pragma once

#include <string>
#include <vector>

namespace outside::qvprojapi {

struct ProductItem {
    enum Kind { project, product, folder, file } kind = file;
    std::string text;  // a project or product name, or a full path
};

struct Product {
    std::string name;
    std::string team;
    std::vector<ProductItem> items;
};

struct Project {
    std::string name;
    std::vector<std::string> paths;  // full paths, at least one
};

struct TeamEnvironment {
    std::vector<Product> products;
    std::vector<Project> projects;

    // Lookups by name without regard to ASCII case; a leading "$" of the name
    // is not part of it.
    const Product* FindProduct(const std::string& name) const;
    const Project* FindProject(const std::string& name) const;
};

// True when the file was read; false for a missing or malformed file.
bool ReadTeamEnvironment(const std::string& path, TeamEnvironment& environment);

}  // namespace outside::qvprojapi
