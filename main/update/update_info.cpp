/*
 * Reads the server's update.dll into UpdateInformation and turns it into the panel's news and
 * database texts.
 */
#include "main/update/update_info.h"

#include "common/ini_file.h"
#include "main/update/update_texts.h"

namespace zmk {

UpdateInformation readUpdateInformation(const std::string& path)
{
    // A file that fails to load falls back to an empty IniFile instead of failing.
    const IniFile file = IniFile::load(path).value_or(IniFile{});
    // The initialisers follow UpdateInformation's member order: mode, code and size come from
    // [vers], data from [sygn], and the rest from [info].
    return {
        file.value("vers", "mode"), file.value("vers", "code"), file.value("vers", "size"),
        file.value("sygn", "data"), file.value("info", "news"), file.value("info", "zmk_i"),
        file.value("info", "lv_i"),
    };
}

std::string newsText(const UpdateInformation& information)
{
    return information.news + "\n" + information.zmk_i + "\n" + information.lv_i;
}

std::string databaseText(const UpdateInformation& information)
{
    if (information.data.empty())
        return texts::update::kServerError;
    return std::string(texts::update::kDateCaption) + information.data + "\n" + texts::update::kVersionCaption +
           information.code + "-" + information.mode + "\n" + texts::update::kSizeCaption + information.size +
           " kB";
}

}  // namespace zmk
