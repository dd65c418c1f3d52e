#pragma once
// The local service book: a mechanic registers a sold item's service schedule without the
// central service, fills it in and prints it (the entry points RegistreraSchema and
// RegistreraSchemaXY).
#include <memory>
#include <string>

#include "host/export_window.h"
#include "servicebook/records.h"
#include "servicebook/schedule_store.h"

namespace vandrel::servicebook {

// The service book window TF_Blankett as the flows see it. The Qt window behind it lives in
// the window target (qt/blankett_window.h), which installs its factory when the library
// starts; the flows here stay free of widgets.
class BlankettWindow {
public:
    virtual ~BlankettWindow() = default;
    virtual void SetSign(const std::string& sign) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void ShowLocal(ObjectKey objectKey) = 0;
    virtual void ShowCentral(ObjectKey objectKey, const TBlankettObject& object, const TABlankettObjectHistory& history,
                             const TABlankettObjectUniqueData& uniqueData) = 0;
    // On the monitor of (left, top), or the largest one when either is negative; maximized.
    virtual void Place(int left, int top) = 0;
    virtual void ShowModal() = 0;
    virtual bool Changed() const = 0;   // anything typed or ticked
};

// Makes the window for a call, or raises an Error saying why it cannot (no display).
using BlankettWindowFactory = std::unique_ptr<BlankettWindow> (*)(TF_Vandrel& window);
void SetBlankettWindowFactory(BlankettWindowFactory factory);
std::unique_ptr<BlankettWindow> CreateBlankettWindow(TF_Vandrel& window);

inline constexpr const char* kServiceBookVersion = "3.6";

// The routine of RegistreraSchema: the item's schedule found (and stored) over the schedule
// server, its empty values made, and the window shown in local mode. A key that is not a
// whole number raises InputError; without windows an Error says so before anything is done.
void RunLocalRegistration(TF_Vandrel& window, const std::string& objectKey, const std::string& sign, int left,
                          int top);

}  // namespace vandrel::servicebook
