// The purchasing windows other modules open through the module registry
// (app/shell/registro_modulos.h), each name with its opener's signature;
// purchasing's registration (forms/registro_compras.h) registers them.
#pragma once

#include <utility>

#include "app/calc/calc_context.h"
#include "app/purchasing/conduce.h"
#include "app/purchasing/linea_material.h"
#include "app/shell/registro_modulos.h"

class QWidget;

namespace purchasing {

// What the material-line editor did (the opener refreshes its list and
// its Accept).
struct TCambiosLinea {
  bool anadida = false, modificada = false, eliminada = false;
  int linea = 0;  // the CODIGO of the line saved last
};

// The material-line editor for one use (a document's material list).
inline constexpr const char* kFormEdMaterialRep = "TFormEdMaterialRep";
using TFormEdMaterialRepFirma = TCambiosLinea(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                              const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                              TDocumentoLinea padre, QWidget* owner);
inline TCambiosLinea AbrirEditorMaterial(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                         const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                         TDocumentoLinea padre, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormEdMaterialRepFirma>(kFormEdMaterialRep)(
      ctx, documento, miembro, modo, linea, std::move(padre), owner);
}

// The delivery-note dialog of a record (`maestro`: its CODIGO, the
// vehicle's for a tool allotment), modal, printing to the preview.
inline constexpr const char* kFormGenerarConduce = "TFormGenerarConduce";
using TFormGenerarConduceFirma = int(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro, QWidget* owner);
inline int AbrirGenerarConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormGenerarConduceFirma>(kFormGenerarConduce)(ctx, tipo, maestro, owner);
}

// The print of an accident's parts ("Materiales empleados en averías"), as
// staged, in the report preview.
inline constexpr const char* kInformeMaterialesAccidente = "TInformeMaterialesAccidente";
using TInformeMaterialesAccidenteFirma = void(const calc::CalcContext& ctx, int accidente);
inline void ImprimirMaterialesAccidente(const calc::CalcContext& ctx, int accidente) {
  app::shell::Registro().AbrirVentana<TInformeMaterialesAccidenteFirma>(kInformeMaterialesAccidente)(ctx, accidente);
}

}  // namespace purchasing
