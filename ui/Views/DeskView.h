#pragma once

#include "engine/FieldVisitor.h"
#include "ui/Views/View.h"

// The desk screen. For now its least form: a screen whose showing and hiding the mission
// steps follow (a pan asked for while the desk is open waits for it to close). Its sell and
// upgrade panels come with the desk itself.
class DeskView : public View<DeskView> {
public:
    void Fields(engine::FieldVisitor& _Visitor) override { View<DeskView>::Fields(_Visitor); }
};
