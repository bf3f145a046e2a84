#pragma once
// The acyclic visitor. A visitor derives from BaseVisitor and from one
// Visitor<T, void> for every class it handles; a visited object finds the
// nearest class of its hierarchy that the visitor lists, so visitors need no
// knowledge of classes they do not handle and the visited classes none of the
// visitors.

class BaseVisitor {
public:
    virtual ~BaseVisitor() = default;
    // Whether a visit that found no Visitor of the object's own class goes on
    // with the object's base class.
    virtual bool visitUnknown() { return true; }
};

template <class T, class R = void>
class Visitor;

template <class T>
class Visitor<T, void> {
public:
    virtual ~Visitor() = default;
    virtual bool visit(T& object) = 0;
};

template <class R = void>
class BaseVisitable;

template <>
class BaseVisitable<void> {
public:
    virtual ~BaseVisitable() = default;
    virtual bool accept(BaseVisitor& visitor) const = 0;
    virtual bool accept(BaseVisitor& visitor) = 0;
};

namespace visiting {

// The accept of class C whose visitable base is Base: the visitor's
// Visitor<C> when it has one, else, when the visitor agrees, Base's accept.
template <class C, class Base>
bool acceptAs(C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<C, void>*>(&visitor)) {
        return handler->visit(object);
    }
    if (!visitor.visitUnknown()) {
        return false;
    }
    return static_cast<Base&>(object).Base::accept(visitor);
}

template <class C, class Base>
bool acceptAs(const C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<const C, void>*>(&visitor)) {
        return handler->visit(object);
    }
    if (!visitor.visitUnknown()) {
        return false;
    }
    return static_cast<const Base&>(object).Base::accept(visitor);
}

// The accept of the root class C: there is no base to go on with, so the
// visitor's answer for an unknown class is the result.
template <class C>
bool acceptAsRoot(C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<C, void>*>(&visitor)) {
        return handler->visit(object);
    }
    return visitor.visitUnknown();
}

template <class C>
bool acceptAsRoot(const C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<const C, void>*>(&visitor)) {
        return handler->visit(object);
    }
    return visitor.visitUnknown();
}

} // namespace visiting

// Both accept operations of a visitable class, in a class body.
#define VISITABLE_AS(ThisClass, BaseClass)                                                      \
    bool accept(BaseVisitor& visitor) const override                                          \
    {                                                                                           \
        return ::visiting::acceptAs<ThisClass, BaseClass>(*this, visitor);                     \
    }                                                                                           \
    bool accept(BaseVisitor& visitor) override                                                \
    {                                                                                           \
        return ::visiting::acceptAs<ThisClass, BaseClass>(*this, visitor);                     \
    }
