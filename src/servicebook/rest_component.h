#pragma once
// The maker's REST component "SorvikRest.dll": a loadable module in a directory the host
// names, with three C functions whose texts are zero-terminated UTF-16. It is loaded for one
// fetch or one post and unloaded again; every answer it hands out is given back to it once
// with FreeCheckSum. The module keeps the Windows file name on every platform, because the
// host passes only the directory.
#include <optional>
#include <string>

namespace vandrel::servicebook {

inline constexpr const char* kRestComponentFile = "SorvikRest.dll";

// The component's answer "status;payload", split at its first ";" only (a payload such as
// a path or a message may hold ";" itself). Texts are Windows-1252.
struct RestAnswer {
    std::string status;
    std::string payload;
};
RestAnswer SplitAnswer(const std::string& answer);

// The component's full path: the directory with one trailing separator, then the file name.
std::string RestComponentPath(const std::string& directory);

// "Error loading DLL file: " + the component's path.
std::string LoadErrorMessage(const std::string& directory);

// One loading of the component. Unloaded when destroyed.
class RestComponent {
public:
    // Loads the component from `directory`; an empty directory is refused, so that the
    // system's library search never picks up some other module of that name.
    explicit RestComponent(const std::string& directory);
    ~RestComponent();
    RestComponent(const RestComponent&) = delete;
    RestComponent& operator=(const RestComponent&) = delete;

    // True when the module loaded and has FreeCheckSum and the function a caller needs.
    bool CanFetch() const { return get_ && free_; }
    bool CanPost() const { return post_ && free_; }

    // GetServicebook(search, "", lookup, "0"). Empty (std::nullopt) when the component
    // gave no answer or an empty one; the answer is freed before this returns.
    std::optional<RestAnswer> GetServicebook(const std::string& search, const std::string& lookup);
    // PostServicebook(file, "0"), answered and freed the same way.
    std::optional<RestAnswer> PostServicebook(const std::string& objectFile);

private:
    using GetFunction = const char16_t* (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*);
    using PostFunction = const char16_t* (*)(const char16_t*, const char16_t*);
    using FreeFunction = void (*)(const char16_t*);

    std::optional<RestAnswer> TakeAnswer(const char16_t* answer);

    void* module_ = nullptr;
    GetFunction get_ = nullptr;
    PostFunction post_ = nullptr;
    FreeFunction free_ = nullptr;
};

}  // namespace vandrel::servicebook
