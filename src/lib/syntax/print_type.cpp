// Printing types, bounds and generic parameters.
#include "syntax/print_internal.h"

namespace zorvane {

// Recursive over the element types, with array lengths going to expr and paths to path, which can
// come back here through generic arguments.
void Printer::type(const Type& t) {
  std::visit(
      [&](const auto& node) {
        using T = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<T, TypeArray>) {
          group(node.bracket, [&] {
            type(*node.elem);
            punct(';', node.semi);
            expr(*node.len);
          });
        } else if constexpr (std::is_same_v<T, TypeBareFn>) {
          // The qualifiers must come in this order: `for<'a> unsafe extern "C" fn(A) -> R`.
          if (node.lifetimes) bound_lifetimes(*node.lifetimes);
          if (node.unsafe_kw) word("unsafe", *node.unsafe_kw);
          if (node.abi) {
            word("extern", node.abi->extern_kw);
            // The ABI name is optional, since a bare `extern` is valid too.
            if (node.abi->name) literal(*node.abi->name);
          }
          word("fn", node.fn_kw);
          group(node.paren, [&] {
            punctuated(node.inputs, ',', [&](const BareFnArg& arg) {
              attrs(arg.attrs);
              if (arg.name) ident(*arg.name);
              if (arg.colon) punct(':', *arg.colon);
              type(*arg.type);
            });
            // The variadic part is held apart from the inputs but stands in the same parentheses.
            // No comma is added before it, so the one in `(a: A, ...)` must come out of the
            // inputs.
            if (const auto& v = node.variadic) {
              attrs(v->attrs);
              if (v->name) ident(*v->name);
              if (v->colon) punct(':', *v->colon);
              op("...", v->dots);
              if (v->comma) punct(',', *v->comma);
            }
          });
          return_type(node.output);
        } else if constexpr (std::is_same_v<T, TypeBuiltin>) {
          ident(node.builtin);
          punct('#', node.pound);
          ident(node.name);
          verbatim_group(node.args);
        } else if constexpr (std::is_same_v<T, TypeGroup>) {
          // The invisible group is made again instead of printing the bare element, so the type
          // stays one unit for whoever reads the tokens next.
          group(Delimiter::None, node.group.entire, [&] { type(*node.elem); });
        } else if constexpr (std::is_same_v<T, TypeImplTrait>) {
          word("impl", node.impl_kw);
          bounds(node.bounds);
        } else if constexpr (std::is_same_v<T, TypeInfer>) {
          word("_", node.underscore);
        } else if constexpr (std::is_same_v<T, TypeMacro>) {
          macro_call(node.mac);
        } else if constexpr (std::is_same_v<T, TypeNever>) {
          punct('!', node.bang);
        } else if constexpr (std::is_same_v<T, TypeParen>) {
          group(node.paren, [&] { type(*node.elem); });
        } else if constexpr (std::is_same_v<T, TypePath>) {
          path(*node.path);
        } else if constexpr (std::is_same_v<T, TypeRawPointer>) {
          punct('*', node.star);
          // A raw pointer must name one of the two keywords, so a single span serves both. A
          // reference below has only an optional `mut`.
          word(node.is_mut ? "mut" : "const", node.mutability);
          type(*node.elem);
        } else if constexpr (std::is_same_v<T, TypeReference>) {
          punct('&', node.and_token);
          if (node.lifetime) lifetime(*node.lifetime);
          if (node.mut_kw) word("mut", *node.mut_kw);
          type(*node.elem);
        } else if constexpr (std::is_same_v<T, TypeSlice>) {
          group(node.bracket, [&] { type(*node.elem); });
        } else if constexpr (std::is_same_v<T, TypeTraitObject>) {
          if (node.dyn_kw) word("dyn", *node.dyn_kw);
          if (node.star) punct('*', *node.star);
          bounds(node.bounds);
        } else if constexpr (std::is_same_v<T, TypeTuple>) {
          // A tuple of one element differs from TypeParen only by its comma: `(T,)` against `(T)`.
          // That comma has to come out of the list, as nothing is added here.
          group(node.paren,
                [&] { punctuated(node.elems, ',', [&](const TypePtr& elem) { type(*elem); }); });
        } else {
          static_assert(sizeof(T) == 0, "every type kind is printed");
        }
      },
      t.kind);
}

// Shared by `impl` and `dyn` types, type parameters and associated type constraints. It prints the
// `+` separated list only; the introducing keyword or colon is the caller's work.
void Printer::bounds(const Bounds& list) {
  punctuated(list, '+', [&](const TypeParamBound& bound) {
    if (const Lifetime* l = std::get_if<Lifetime>(&bound.kind)) {
      lifetime(*l);
    } else if (const TraitBound* trait = bound.trait()) {
      // Kept in a lambda because the same tokens go either inside parentheses or straight to the
      // output. Nothing is printed until one of the two calls below runs it.
      const auto body = [&] {
        if (trait->lifetimes) bound_lifetimes(*trait->lifetimes);
        if (const auto& c = trait->constness) {
          // The modifier has two forms, `[const] Trait` and `const Trait`; the bracket's presence
          // selects the first.
          if (c->bracket) {
            group(*c->bracket, [&] { word("const", c->const_kw); });
          } else {
            word("const", c->const_kw);
          }
        }
        if (trait->question) punct('?', *trait->question);
        // The binder has two possible places, before the modifiers as in `for<'a> ?Trait` or after
        // the question mark as in `?for<'a> Trait`. Each has its own field, so the written order
        // is kept.
        if (trait->question_binder) bound_lifetimes(*trait->question_binder);
        path(*trait->path);
      };
      if (trait->paren) {
        group(*trait->paren, body);
      } else {
        body();
      }
    } else {
      // The last kind is taken with std::get, which throws if the variant holds anything else. A
      // new kind of bound therefore needs its own branch before this one. The form printed is
      // `use<'a, T>`.
      const PreciseCapture& capture = std::get<PreciseCapture>(bound.kind);
      word("use", capture.use_kw);
      punct('<', capture.lt);
      punctuated(capture.params, ',', [&](const CaptureParam& param) {
        if (const Lifetime* l = std::get_if<Lifetime>(&param.kind)) {
          lifetime(*l);
        } else {
          ident(std::get<Ident>(param.kind));
        }
      });
      punct('>', capture.gt);
    }
  });
}

// The parameters are full generic parameters, so their own bounds can lead back through
// generic_param and bounds to this method.
void Printer::bound_lifetimes(const BoundLifetimes& binder) {
  word("for", binder.for_kw);
  punct('<', binder.lt);
  punctuated(binder.params, ',', [&](const GenericParam& param) { generic_param(param); });
  punct('>', binder.gt);
}

void Printer::generic_param(const GenericParam& param) {
  std::visit(
      [&](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        // Done before the kinds are told apart, so each alternative of the variant must have an
        // `attrs` field.
        attrs(p.attrs);
        if constexpr (std::is_same_v<T, LifetimeParam>) {
          lifetime(p.lifetime);
          // The colon is printed by its own presence, not by whether bounds follow, so `'a:` with
          // an empty list keeps it.
          if (p.colon) punct(':', *p.colon);
          punctuated(p.bounds, '+', [&](const Lifetime& l) { lifetime(l); });
        } else if constexpr (std::is_same_v<T, TypeParam>) {
          ident(p.ident);
          if (p.colon) punct(':', *p.colon);
          bounds(p.bounds);
          if (p.eq) punct('=', *p.eq);
          if (p.default_type) type(*p.default_type);
        } else {
          // Constant parameters need a type, so the colon is not optional here: `const N: usize =
          // 3`. This branch takes any alternative not matched above, with no build-time check of
          // its own.
          word("const", p.const_kw);
          ident(p.ident);
          punct(':', p.colon);
          type(*p.type);
          if (p.eq) punct('=', *p.eq);
          if (p.default_value) expr(*p.default_value);
        }
      },
      param.kind);
}

}  // namespace zorvane
