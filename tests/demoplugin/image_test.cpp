// What the built demoplugin.dll carries in its file: exactly the nine
// undecorated entry points at their ordinals, imports of system DLLs only,
// and its version information, block by block.
#include "loadedplugin.h"
#include "pereader/peimage.h"
#include "versionblock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace demoplugintests {

namespace {

// The built DLL's file, read without loading it.
pereader::PeFacts DemopluginFile() {
    pereader::PeFacts facts;
    std::string error;
    if (!pereader::ReadPeFile(testsupport::LoadedPlugin::Path(), facts, error)) ADD_FAILURE() << error;
    return facts;
}

TEST(DemopluginFile, ExportsTheNineEntryPointsAndNothingElse) {
    const pereader::PeFacts image = DemopluginFile();
    EXPECT_EQ(image.exportDllName, "demoplugin.dll");
    EXPECT_EQ(image.ordinalBase, 1u);
    EXPECT_EQ(image.functionCount, 9u);
    const std::vector<pereader::ExportEntry> expected = {
        {1, "DLLSendMessage"}, {2, "DLLSendData"}, {3, "DLLShow"},  {4, "DLLGetName"}, {5, "DLLGetVersion"},
        {6, "DLLIdentify"},    {7, "DLLDestroy"},  {8, "DLLStart"}, {9, "DLLCreate"},
    };
    EXPECT_EQ(image.exports, expected);
}

TEST(DemopluginFile, ImportsSystemDllsOnly) {
    char systemFolder[MAX_PATH] = {};
    GetSystemDirectoryA(systemFolder, MAX_PATH);
    const pereader::PeFacts image = DemopluginFile();
    ASSERT_FALSE(image.importedDlls.empty());
    for (const std::string& dll : image.importedDlls) {
        const std::string inSystem = std::string(systemFolder) + "\\" + dll;
        EXPECT_NE(GetFileAttributesA(inSystem.c_str()), INVALID_FILE_ATTRIBUTES) << dll << " is no system DLL";
    }
}

TEST(DemopluginFile, FixedVersionInformation) {
    const VersionBlock root = ReadVersionBlocks(testsupport::LoadedPlugin::Path());
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // The size has to be settled before the cast below, which reads the raw bytes as the
    // structure; ASSERT ends the test here if they do not fit.
    ASSERT_EQ(root.bytes.size(), sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *reinterpret_cast<const VS_FIXEDFILEINFO*>(root.bytes.data());
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // Each version is two 32-bit values of two 16-bit parts, high part first: 0x00010001 gives 1
    // and 1, the zero in LS gives 0 and 0, together 1.1.0.0.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010001u);  // 1.1
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);           // .0.0
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 4u);    // 32-bit Windows
    EXPECT_EQ(fixed.dwFileType, 2u);  // dynamic library
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(fixed.dwFileDateMS, 0u);
    EXPECT_EQ(fixed.dwFileDateLS, 0u);
}

// The resources are filed under the language the version block names.
TEST(DemopluginFile, VersionAndIconResourcesAreFiledAsGerman) {
    // Mapped as data, the DLL runs no code and its imports are not resolved; the handle serves for
    // resource lookups only.
    HMODULE file = LoadLibraryExA(testsupport::LoadedPlugin::Path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    const WORD german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    struct Languages {
        std::vector<WORD> found;
        // The enumeration functions take a plain function pointer, so the collector is a static
        // member and gets its object back through the LONG_PTR; returning TRUE keeps the
        // enumeration going.
        static BOOL CALLBACK Add(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR self) {
            reinterpret_cast<Languages*>(self)->found.push_back(language);
            return TRUE;
        }
    };
    const struct {
        const char* what;
        LPCSTR type;
    } kinds[] = {{"version", MAKEINTRESOURCEA(16)}, {"icon group", MAKEINTRESOURCEA(14)}, {"icon", MAKEINTRESOURCEA(3)}};
    for (const auto& kind : kinds) {
        struct Names {
            std::vector<LPCSTR> ids;
            static BOOL CALLBACK Add(HMODULE, LPCSTR, LPSTR name, LONG_PTR self) {
                // An integer ID is carried in the pointer value itself and so outlasts the
                // callback; the text of a string name would not.
                reinterpret_cast<Names*>(self)->ids.push_back(name);
                return TRUE;
            }
        } names;
        EnumResourceNamesA(file, kind.type, Names::Add, reinterpret_cast<LONG_PTR>(&names));
        ASSERT_FALSE(names.ids.empty()) << kind.what;
        for (LPCSTR id : names.ids) {
            Languages languages;
            EnumResourceLanguagesA(file, kind.type, id, Languages::Add, reinterpret_cast<LONG_PTR>(&languages));
            // Equality with a one-element list also rules out a second language beside the German
            // one.
            EXPECT_EQ(languages.found, std::vector<WORD>{german}) << kind.what;
            EXPECT_EQ(FindResourceExA(file, kind.type, id, english), nullptr) << kind.what;
        }
    }
    FreeLibrary(file);
}

TEST(DemopluginFile, GermanStringTableInItsOrderWithTheEmptyStrings) {
    const VersionBlock root = ReadVersionBlocks(testsupport::LoadedPlugin::Path());
    const std::vector<unsigned char> translation = root.Child("VarFileInfo").Child("Translation").bytes;
    // The bytes are two little-endian words: 07 04 is 0x0407, German, and E4 04 is 0x04E4, which
    // is 1252. The same two words written in hex form the table's key, 040704E4.
    EXPECT_EQ(translation, (std::vector<unsigned char>{0x07, 0x04, 0xE4, 0x04}));  // 0x0407, 1252

    const VersionBlock& fileInfo = root.Child("StringFileInfo");
    ASSERT_EQ(fileInfo.children.size(), 1u);
    const VersionBlock& table = fileInfo.children[0];
    EXPECT_EQ(table.key, "040704E4");
    // A list of pairs rather than a map keeps the file's order and any repeated key, so the
    // comparison covers both.
    std::vector<std::pair<std::string, std::string>> strings;
    for (const VersionBlock& string : table.children) {
        EXPECT_TRUE(string.isText) << string.key;
        strings.emplace_back(string.key, string.text);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FileDescription", "ZEPHYRA PluginSDK Programmplugin"},
        {"FileVersion", "1.1.0.0"},
        {"InternalName", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
        {"ProductName", ""},
        {"ProductVersion", "1.0.0.0"},
    };
    EXPECT_EQ(strings, expected);
}

// What a host reads through the platform agrees with the raw blocks.
TEST(DemopluginFile, PlatformReadsTheSameStrings) {
    const std::string path = testsupport::LoadedPlugin::Path();
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeA(path.c_str(), &ignored));
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    // VerQueryValueA hands back a pointer into data, so the text is copied into a string. The
    // marker returned on failure tells a missing key from a present one with empty text.
    auto query = [&](const char* key) {
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data.data(), key, reinterpret_cast<void**>(&value), &length)) return std::string("<none>");
        return std::string(value);
    };
    EXPECT_EQ(query("\\StringFileInfo\\040704E4\\FileDescription"), "ZEPHYRA PluginSDK Programmplugin");
    EXPECT_EQ(query("\\StringFileInfo\\040704E4\\FileVersion"), "1.1.0.0");
    EXPECT_EQ(query("\\StringFileInfo\\040704E4\\ProductVersion"), "1.0.0.0");
    EXPECT_EQ(query("\\StringFileInfo\\040704E4\\ProductName"), "");
}

}  // namespace

}  // namespace demoplugintests
