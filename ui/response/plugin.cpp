// The module's root object: what the main window finds when it opens the
// response window's module.
#include "ui/response/window.h"
#include "ui/response_window_interface.h"

#include <QObject>

namespace zentavo::response {

class Plugin : public QObject, public ui::ResponseWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZentavoResponseWindowFactory_iid)
    Q_INTERFACES(zentavo::ui::ResponseWindowFactory)

public:
    ui::ResponseWindow *create(const QString &settingsPath) override { return new Window(settingsPath); }
};

}  // namespace zentavo::response

#include "plugin.moc"
