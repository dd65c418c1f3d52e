/*
 * Loads the REST component with dlopen and looks up its get, post and free functions by name. Each
 * call converts its Windows-1252 arguments to UTF-16, calls the component, converts the answer
 * back, hands the answer to FreeCheckSum and splits it into status and payload. The module stays
 * loaded until the object is destroyed.
 */
#include "servicebook/rest_component.h"

#include <dlfcn.h>

#include "common/codec.h"
#include "common/paths.h"

namespace vandrel::servicebook {

RestAnswer SplitAnswer(const std::string& answer) {
    const auto semicolon = answer.find(';');
    // Without a ";" the whole text is the status and the payload is empty; "OK;a;b" splits into
    // "OK" and "a;b".
    if (semicolon == std::string::npos) return {answer, {}};
    return {answer.substr(0, semicolon), answer.substr(semicolon + 1)};
}

std::string RestComponentPath(const std::string& directory) {
    return WithTrailingBackslash(directory) + kRestComponentFile;
}

std::string LoadErrorMessage(const std::string& directory) {
    return "Error loading DLL file: " + RestComponentPath(directory);
}

RestComponent::RestComponent(const std::string& directory) {
    // Nothing is loaded, so CanFetch and CanPost both stay false.
    if (directory.empty()) return;
    // The path always holds a separator, so the loader takes it as a path and never searches.
    module_ = dlopen(NativePath(RestComponentPath(directory)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) return;
    // A missing symbol leaves its pointer null, which CanFetch and CanPost report.
    get_ = reinterpret_cast<GetFunction>(dlsym(module_, "GetServicebook"));
    post_ = reinterpret_cast<PostFunction>(dlsym(module_, "PostServicebook"));
    free_ = reinterpret_cast<FreeFunction>(dlsym(module_, "FreeCheckSum"));
}

RestComponent::~RestComponent() {
    if (module_) dlclose(module_);
}

std::optional<RestAnswer> RestComponent::TakeAnswer(const char16_t* answer) {
    if (!answer) return std::nullopt;   // nothing handed out, nothing to give back
    // Converted before the answer is freed, because the text belongs to the component.
    const std::string text = Utf16ToCp1252(answer);
    free_(answer);
    // An empty answer has still been freed when nullopt is returned.
    if (text.empty()) return std::nullopt;
    return SplitAnswer(text);
}

std::optional<RestAnswer> RestComponent::GetServicebook(const std::string& search, const std::string& lookup) {
    if (!CanFetch()) return std::nullopt;
    const std::u16string s = Cp1252ToUtf16(search), l = Cp1252ToUtf16(lookup);
    return TakeAnswer(get_(s.c_str(), u"", l.c_str(), u"0"));
}

std::optional<RestAnswer> RestComponent::PostServicebook(const std::string& objectFile) {
    if (!CanPost()) return std::nullopt;
    const std::u16string f = Cp1252ToUtf16(objectFile);
    return TakeAnswer(post_(f.c_str(), u"0"));
}

}  // namespace vandrel::servicebook
