#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace trovel {

// What the two console log screens and their detail pages share.
class PlatformLogCommon {
public:
    // TENANT_CREATED gives "Tenant Created": the parts between underscores, each capitalised.
    static QString formatActionCode(const QString& code);
    // Red for codes that end a thing, green for those that start one, else indigo.
    static QColor actionColor(const QString& code);

    // A filter text box of width, with label as its placeholder and accessible name and a
    // button that clears it.
    static QLineEdit* filterField(const QString& label, int width, const QString& key);

    // A label in a 130 px column beside its value as selectable text.
    static QWidget* kv(const QString& label, const QString& value);
    // The same row with a copy button carrying key.
    static QWidget* kvCopyable(const QString& label, const QString& value, const QString& key);

    // The most a block's text area is high: maxLines × 18 + 24 pixels.
    static int monoBlockHeightLimit(int maxLines) { return maxLines * 18 + 24; }
    // A bordered block: the label over the text in monospace, selectable, scrolling inside the
    // block; a copy button at the header's right only when onCopy is given.
    static QWidget* monoBlock(const QString& label, const QString& text, const QString& key = {},
                              const QString& copyButtonKey = {}, int maxLines = 20,
                              std::function<void()> onCopy = {});
};

}  // namespace trovel
