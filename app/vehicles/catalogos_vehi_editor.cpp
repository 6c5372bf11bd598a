/*
 * Adds a length check and a transactional rename to the catalogue framework's editor. In an edit
 * (mode 2), Aceptar opens a unit of work around the base Accept, PrepararPost runs the rename
 * inside it, and only Confirmar makes both last. The list hands its rename to each editor it
 * creates.
 */
#include "app/vehicles/catalogos_vehi_editor.h"

#include <exception>

#include "app/calc/calc_datos.h"
#include "common/excepciones.h"

namespace vehicles {

int LargoCampo(const engine::TDataSet& tabla, const std::string& campo) {
  const engine::TField* f = tabla.FindField(campo);
  if (f == nullptr || f->DataType() != engine::TFieldType::ftString) return 0;
  return f->Size() > 0 ? static_cast<int>(f->Size()) : 0;
}

TEditorCatalogoVehi::TEditorCatalogoVehi(const calc::CalcContext& ctx, const catalogos::TDefinicionCatalogo& def,
                                         engine::TEngineTable& tabla, catalogos::TRenombrar renombrar)
    : TEditorCatalogo(ctx, def, tabla), renombrar_(std::move(renombrar)) {}

bool TEditorCatalogoVehi::FijarTexto(const std::string& campo, const QString& texto) {
  // A closed table gives no length, so the check is skipped and the base decides.
  const int largo = tabla_.Active() ? LargoCampo(tabla_, campo) : 0;
  if (largo > 0 && texto.size() > largo) return false;
  return TEditorCatalogo::FijarTexto(campo, texto);
}

void TEditorCatalogoVehi::PrepararPost() {
  TEditorCatalogo::PrepararPost();
  if (modo_ != 2 || !renombrar_ || def_.tipo_renombrar.empty()) return;
  const QString nuevo = Texto(def_.campo_nombre);
  // Compares the field's new text with the remembered one, so an edit that leaves the name alone
  // touches no copies.
  const QString anterior = Recordado(def_.campo_nombre);
  if (nuevo != anterior) renombrar_(nuevo, anterior, def_.tipo_renombrar);
}

bool TEditorCatalogoVehi::Aceptar() {
  if (modo_ != 2) return TEditorCatalogo::Aceptar();
  try {
    // The post and the rename (PrepararPost) run inside it; a failure of
    // either is shown by the framework's Accept and rolls both back here.
    calc::TUnidadTrabajo uow(ctx_);
    // Returning here leaves the unit unconfirmed, which undoes the rename together with the post.
    if (!TEditorCatalogo::Aceptar()) return false;
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), catalogos::kErrorEditar);
    // When Confirmar throws, the base Accept has already succeeded, so its result must be reset to
    // not accepted.
    estado_.RegistroEditado = false;
    estado_.DialogoAceptado = false;
    return false;
  }
  return true;
}

TListaRenombraAlGuardar::TListaRenombraAlGuardar(const calc::CalcContext& ctx,
                                                 const catalogos::TDefinicionCatalogo& def,
                                                 engine::TEngineTable& tabla, TFabricaVehi crear)
    : TListaCatalogo(ctx, def, tabla) {
  // Renombrar is read when an editor is made, not now, so a derived list may still assign it in
  // its constructor.
  CrearEditor = [this, crear = std::move(crear)]() -> std::unique_ptr<catalogos::TEditorCatalogo> {
    return crear(Renombrar);
  };
}

void TListaRenombraAlGuardar::TrasEditar(bool aceptado, const QString&) {
  if (aceptado && !def_.tabla_refrescada.empty() && RefrescarTabla) RefrescarTabla(def_.tabla_refrescada);
}

}  // namespace vehicles
