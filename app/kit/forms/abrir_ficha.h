// Opening a record editor's window for one use. The window's constructor
// reads the record through its controller (and may lock it); when that
// fails there is no window, and the error is either kept for the caller to
// show (common::tExcepcion::Registrar) or shown at once (Procesar), with
// the text of the opening.
#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <utility>

#include "common/excepciones.h"
#include "common/form_base.h"

namespace kit {

template <class TVentana, class... TArgs>
std::unique_ptr<TVentana> AbrirFicha(void (*informar)(std::exception_ptr, const QString&),
                                     const QString& texto, TArgs&&... args) {
  try {
    return common::CrearFormulario<TVentana>(std::forward<TArgs>(args)...);
  } catch (...) {
    informar(std::current_exception(), texto);
    return nullptr;
  }
}

}  // namespace kit
