// Reading of team environment files.
#include "team_environment.h"

#include "text_file.h"

namespace outside::qvprojapi {

namespace {

// Drops one leading "$" only: "$ACCOUNTS" gives "ACCOUNTS", and a plain name stays as it is.
std::string BareName(const std::string& name) {
    return !name.empty() && name[0] == '$' ? name.substr(1) : name;
}

}  // namespace

// The result points into products, so it holds only while that vector is neither changed nor
// destroyed.
const Product* TeamEnvironment::FindProduct(const std::string& name) const {
    const std::string bare = BareName(name);
    for (const Product& p : products)
        if (SameName(p.name, bare)) return &p;
    return nullptr;
}

const Project* TeamEnvironment::FindProject(const std::string& name) const {
    const std::string bare = BareName(name);
    for (const Project& p : projects)
        if (SameName(p.name, bare)) return &p;
    return nullptr;
}

// Walks the lines with three pieces of state: the current team, and the open product or project,
// of which at most one is set. On false the environment may be partly filled and must not be used.
bool ReadTeamEnvironment(const std::string& path, TeamEnvironment& environment) {
    environment = TeamEnvironment{};
    std::vector<TextLine> lines;
    if (ReadTextFile(path, "QVTEAM", lines) != TextStatus::ok) return false;
    std::string team;
    Product* product = nullptr;
    Project* project = nullptr;
    for (const TextLine& line : lines) {
        if (line.section) {
            product = nullptr;
            project = nullptr;
            if (SameName(line.key, "Team")) {
                team = line.value;
            } else if (SameName(line.key, "Product")) {
                // Products and projects share one set of names, so a name given to a lookup means
                // one thing. A product also needs a team before it; a project does not.
                if (team.empty() || environment.FindProduct(line.value) ||
                    environment.FindProject(line.value))
                    return false;
                environment.products.push_back({line.value, team, {}});
                // Stays valid while items are added, since products grows only at a later section
                // line, which resets the pointer first.
                product = &environment.products.back();
            } else if (SameName(line.key, "Project")) {
                if (environment.FindProduct(line.value) || environment.FindProject(line.value)) return false;
                environment.projects.push_back({line.value, {}});
                project = &environment.projects.back();
            } else {
                return false;
            }
            continue;
        }
        if (line.value.empty()) return false;
        if (product) {
            ProductItem item;
            if (SameName(line.key, "Project")) {
                // Kept as a name and not looked up, so it may refer to a section further down.
                item = {ProductItem::project, BareName(line.value)};
            } else if (SameName(line.key, "Product")) {
                item = {ProductItem::product, BareName(line.value)};
            } else if (SameName(line.key, "Folder")) {
                item = {ProductItem::folder, ResolveAgainst(path, line.value)};
            } else if (SameName(line.key, "File")) {
                item = {ProductItem::file, ResolveAgainst(path, line.value)};
            } else {
                return false;
            }
            product->items.push_back(std::move(item));
        } else if (project && SameName(line.key, "Path")) {
            project->paths.push_back(ResolveAgainst(path, line.value));
        } else {
            return false;
        }
    }
    // Can be checked only here, as the Path lines come after their section line.
    for (const Project& p : environment.projects)
        if (p.paths.empty()) return false;
    return true;
}

}  // namespace outside::qvprojapi
