#include "platform/win32/web_browser_host.h"

#include <exdisp.h>
#include <ole2.h>
#include <oleauto.h>

#include <new>

namespace morvish::web_browser {

namespace {

// The container: what the control asks of the window it lives in.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    explicit Site(HWND host) : host_(host) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (IsEqualIID(iid, IID_IOleInPlaceSite) || IsEqualIID(iid, IID_IOleWindow)) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else if (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow)) {
            *object = static_cast<IOleInPlaceFrame*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (for the in-place site and the frame alike)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = host_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr) {
            return E_POINTER;
        }
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        GetClientRect(host_, position);
        *clip = *position;
        info->fMDIApp = FALSE;
        info->hwndFrame = GetAncestor(host_, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no borders, menus, status text or accelerators.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~Site() = default;

    HWND host_;
    ULONG references_ = 1;
};

struct Control {
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    Site* site = nullptr;
};

Control* control(Handle browser) { return reinterpret_cast<Control*>(browser); }

}  // namespace

Handle create(HWND host) {
    IOleObject* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object)))) {
        return 0;
    }
    auto* site = new (std::nothrow) Site(host);
    auto* created = new (std::nothrow) Control{object, nullptr, site};
    if (site == nullptr || created == nullptr) {
        if (site != nullptr) site->Release();
        delete created;
        object->Release();
        return 0;
    }
    object->SetClientSite(site);
    RECT place{};
    GetClientRect(host, &place);
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, host, &place);
    if (FAILED(object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&created->browser)))) {
        release(reinterpret_cast<Handle>(created));
        return 0;
    }
    return reinterpret_cast<Handle>(created);
}

std::int32_t putOffline(Handle browser, bool offline) {
    return control(browser)->browser->put_Offline(offline ? VARIANT_TRUE : VARIANT_FALSE);
}

std::int32_t putSilent(Handle browser, bool silent) {
    return control(browser)->browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
}

std::int32_t execWB(Handle browser, std::uint32_t command, std::uint32_t option, std::int32_t value) {
    VARIANT in;
    VariantInit(&in);
    in.vt = VT_I4;
    in.lVal = value;
    return control(browser)->browser->ExecWB(static_cast<OLECMDID>(command), static_cast<OLECMDEXECOPT>(option),
                                             &in, nullptr);
}

std::int32_t navigate(Handle browser, LPCWSTR url) {
    BSTR address = SysAllocString(url);
    if (address == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = control(browser)->browser->Navigate(address, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(address);
    return result;
}

void release(Handle browser) {
    Control* c = control(browser);
    if (c->browser != nullptr) c->browser->Release();
    c->object->Close(OLECLOSE_NOSAVE);
    c->object->SetClientSite(nullptr);
    c->object->Release();
    c->site->Release();
    delete c;
}

}  // namespace morvish::web_browser
