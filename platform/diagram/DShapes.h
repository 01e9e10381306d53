/*
 * Declares five diagram shapes that share everything DRectangle provides and add only their own
 * constructor and painting. Each overrides the doPaint that takes a QPainter. Declaring that one
 * name would hide the other doPaint overloads inherited from DRectangle, so each class brings them
 * back with a using-declaration; without it, calls to them through the derived type would not
 * compile.
 */
#pragma once

#include "PMDiagramExport.h"
#include "DRectangle.h"

// The framework's own shapes (draw modes 0 to 7).
class PMDIAGRAM_EXPORT DText : public DRectangle {
    Q_OBJECT
public:
    DText(QPoint const& point, DDiagram* diagram, char const* name);
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
};

class PMDIAGRAM_EXPORT DTitle : public DRectangle {
    Q_OBJECT
public:
    DTitle(QPoint const& point, DDiagram* diagram, char const* name);
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
};

class PMDIAGRAM_EXPORT DEllipse : public DRectangle {
    Q_OBJECT
public:
    DEllipse(QPoint const& point, DDiagram* diagram, char const* name);
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
};

class PMDIAGRAM_EXPORT DImage : public DRectangle {
    Q_OBJECT
public:
    DImage(QPoint const& point, DDiagram* diagram, char const* name);
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
};

class PMDIAGRAM_EXPORT DArc : public DRectangle {
    Q_OBJECT
public:
    DArc(QPoint const& point, DDiagram* diagram, char const* name);
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
};
