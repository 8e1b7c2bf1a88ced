// Build-time tool: compiles the table data files of a resource folder into a C++ catalogue.
//
//     QMLocalizationTableGenerator <resource folder> <output .cpp> <function name>
//
// Reads <resource folder>/TableSources.txt and every table file it names, refuses anything it does
// not understand (a syntax error, an unknown language file, a folder the list does not name), and
// rewrites the output only when its contents change, so an unchanged table rebuilds nothing.

#include "QMLocalizationCatalogWriter.h"
#include "QMLocalizationStringsFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifestName = "TableSources.txt";
constexpr std::string_view kTableExtension = ".strings";

struct Failure {
    std::string message;
};

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with(".");
}

// The table files of one folder, in language order. Every other file or folder is refused unless
// `allowedFolders` names it.
std::vector<QMLocalizationLoadedTable> loadFolder(const fs::path& root, const fs::path& folder,
                                                  const std::set<std::string>& allowedFolders) {
    std::vector<QMLocalizationLoadedTable> tables;
    if (!fs::exists(folder)) {
        return tables;
    }
    if (!fs::is_directory(folder)) {
        throw Failure{folder.string() + ": expected a folder"};
    }
    std::vector<fs::path> children;
    for (const auto& child : fs::directory_iterator(folder)) {
        children.push_back(child.path());
    }
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
        if (isHidden(child)) {
            continue;
        }
        const std::string name = child.filename().string();
        if (fs::is_directory(child)) {
            if (!allowedFolders.contains(name)) {
                throw Failure{child.string() + ": a folder that " + std::string(kManifestName) +
                              " does not name"};
            }
            continue;
        }
        if (folder == root && (name == kManifestName || name == "README.md")) {
            continue;
        }
        if (!name.ends_with(kTableExtension)) {
            throw Failure{child.string() + ": not a table file (expected <language code>.strings)"};
        }
        const std::string code = name.substr(0, name.size() - kTableExtension.size());
        const auto language = QMLocalizationLanguageFromCode(code);
        if (!language) {
            throw Failure{child.string() + ": '" + code + "' is not one of the eleven language codes"};
        }
        const auto content = readFile(child);
        if (!content) {
            throw Failure{child.string() + ": cannot be read"};
        }
        auto entries = QMLocalizationParseStrings(*content);
        if (!entries) {
            throw Failure{child.string() + ":" + std::to_string(entries.error().line) + ": " +
                          entries.error().message};
        }
        tables.push_back({*language, fs::relative(child, root).generic_string(), std::move(entries).value()});
    }
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        return QMLocalizationLanguageIndex(a.language) < QMLocalizationLanguageIndex(b.language);
    });
    return tables;
}

std::vector<QMLocalizationLoadedSource> loadResources(const fs::path& root) {
    const auto manifestText = readFile(root / kManifestName);
    if (!manifestText) {
        throw Failure{(root / kManifestName).string() + ": cannot be read"};
    }
    auto manifest = QMLocalizationParseManifest(*manifestText);
    if (!manifest) {
        throw Failure{(root / kManifestName).string() + ":" + std::to_string(manifest.error().line) + ": " +
                      manifest.error().message};
    }

    std::set<std::string> sourceNames;
    std::vector<QMLocalizationLoadedSource> sources;
    for (const auto& listed : *manifest) {
        sourceNames.insert(listed.name);
        QMLocalizationLoadedSource source{listed.name, listed.merged, {}};
        const fs::path folder = root / listed.name;
        if (listed.parts.empty()) {
            source.parts.push_back({"", loadFolder(root, folder, {})});
        } else {
            const std::set<std::string> partNames(listed.parts.begin(), listed.parts.end());
            // Files beside the part folders would be silently ignored otherwise.
            if (!loadFolder(root, folder, partNames).empty()) {
                throw Failure{folder.string() +
                              ": table files of a source with parts belong in its part folders"};
            }
            for (const auto& part : listed.parts) {
                source.parts.push_back({part, loadFolder(root, folder / part, {})});
            }
        }
        sources.push_back(std::move(source));
    }
    // Anything else in the resource folder is a table nobody would ever see.
    loadFolder(root, root, sourceNames);
    return sources;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: QMLocalizationTableGenerator <resource folder> <output .cpp> <function name>\n";
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path output = argv[2];
    const std::string functionName = argv[3];
    try {
        const std::string generated = QMLocalizationWriteCatalog(loadResources(root), functionName);
        if (readFile(output) == generated) {
            return 0;
        }
        fs::create_directories(output.parent_path());
        const fs::path temporary = output.string() + ".tmp";
        {
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            stream << generated;
            if (!stream.flush()) {
                throw Failure{temporary.string() + ": cannot be written"};
            }
        }
        fs::rename(temporary, output);
    } catch (const Failure& failure) {
        std::cerr << "error: " << failure.message << "\n";
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
