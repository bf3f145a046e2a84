#pragma once
// Where the four template files (plan and layout, imperial and metric) are,
// and whether a path names one of them.
#include <string>

// The preference that names the template of the unit system and kind.
int getTemplatePreference(bool metric, bool layout);
// The text of that preference.
std::string getTemplateSetting(bool metric, bool layout);
// The folder the templates are looked for in: the user settings folder's
// templates folder, made absolute against the program folder.
std::string getTemplatesFolderPath();
// The template's path: the folder when the preference is empty, the
// preference when it is absolute, else the first of folder + name and
// program folder + name that exists, or the bare name when neither does.
std::string getTemplatePath(bool metric, bool layout);
// Whether the path is that template's path, without regard to letter case.
bool isTemplatePath(const std::string& path, bool metric, bool layout);
// Whether the path is any of the four templates.
bool isAnyTemplatePath(const std::string& path);
