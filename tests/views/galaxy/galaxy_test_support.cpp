/*
 * Builds the services for the galaxy tests and gathers texts and buttons from a finished widget
 * tree, with the two text lists sharing one walk over the labels.
 */
#include "galaxy_test_support.h"

#include "device_facts.h"
#include "kit_button.h"
#include "kit_label.h"
#include "user_args.h"

#include <QDateTime>
#include <QTimeZone>

QString iso(double t) {
    // The cast cuts off fractions of a second.
    return QDateTime::fromSecsSinceEpoch(qint64(t), QTimeZone::utc()).toString(Qt::ISODate);
}

void create_galaxy_services() {
    DeviceFacts facts;
    facts.gl_available = true;
    facts.adapter_name = "Testkarte 3000";
    // Device and options are set before create_services(), so the services meet them from the
    // start.
    DeviceFacts::inject(facts);
    UserArgs::set({});
    create_services();
}

QStringList kit_label_texts(QWidget* root) {
    QStringList out;
    for (KitLabel* l : root->findChildren<KitLabel*>())
        out << l->text();
    return out;
}

QStringList kit_texts(QWidget* root) {
    QStringList out = kit_label_texts(root);
    for (KitButton* b : root->findChildren<KitButton*>())
        out << b->text();
    return out;
}

KitButton* button_with(QWidget* root, const QString& text) {
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
