// The catalogue windows other modules open through the module registry
// (app/shell/registro_modulos.h), each name with its opener's signature:
//   Registro().AbrirVentana<TFormEdCatalogoFirma>(kFormEdCatalogo)(editor, owner, {});
// The catalogues' registration (forms/registro_catalogos.h) registers them.
#pragma once

#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/shell/registro_modulos.h"

class QWidget;

namespace app::shell {
class TBasesDatos;
}

namespace catalogos {

class TEditorCatalogo;
class TFiltroConductores;
class TListaCatalogo;

// A catalogue list as a picker of another editor, on the row `actual`: the
// CODIGO of the row it closed on, 0 when that is the row it opened on.
inline constexpr const char* kAbrirCatalogo = "AbrirCatalogo";
using TAbrirCatalogoFirma = int(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogo catalogo,
                                QWidget* owner, int actual);

// A catalogue row's editor, modal; `preparar` (may be empty) sees the
// window before it shows (its edits are named after their fields). The
// window's result.
inline constexpr const char* kFormEdCatalogo = "TFormEdCatalogo";
using TFormEdCatalogoFirma = int(TEditorCatalogo& editor, QWidget* owner,
                                 const std::function<void(QWidget&)>& preparar);
inline int AbrirEdCatalogo(TEditorCatalogo& editor, QWidget* owner, const std::function<void(QWidget&)>& preparar = {}) {
  return app::shell::Registro().AbrirVentana<TFormEdCatalogoFirma>(kFormEdCatalogo)(editor, owner, preparar);
}

// The list window over a catalogue list, modal, its layout in `ini`.
inline constexpr const char* kFormCatalogo = "TFormCatalogo";
using TFormCatalogoFirma = int(TListaCatalogo& lista, const QString& ini, QWidget* owner);
inline int AbrirListaCatalogo(TListaCatalogo& lista, const QString& ini, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormCatalogoFirma>(kFormCatalogo)(lista, ini, owner);
}

// The personnel list, modal; true when a person's editor was accepted.
// `refrescar_avisos` (may be empty) runs after every edit and accepted
// deletion.
inline constexpr const char* kFormConductores = "TFormConductores";
using TFormConductoresFirma = bool(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, QWidget* owner,
                                   std::function<void()> refrescar_avisos);

// The personnel filter over `filtro`, modal.
inline constexpr const char* kFormFiltroConductores = "TFormFiltroConductores";
using TFormFiltroConductoresFirma = int(TFiltroConductores& filtro, QWidget* owner);
inline int AbrirFiltroConductores(TFiltroConductores& filtro, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormFiltroConductoresFirma>(kFormFiltroConductores)(filtro, owner);
}

}  // namespace catalogos
