/*
 * Supplies the fixed settings that the service-company list and editor run on: the catalogue
 * definition, the link between titles and indexes, and the settings keys of the window size. The
 * list hands one shared definition to its base and to each editor it creates, so both work with
 * the same fields and texts.
 */
#include "app/vehicles/empresas_servicio.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vehicles {

namespace {

// E_MAIL and NOTAS are the two entries of campos that mayusculas leaves out; a new field has to be
// considered for both lists.
catalogos::TDefinicionCatalogo Construir() {
  catalogos::TDefinicionCatalogo d{
      .catalogo = static_cast<catalogos::TCatalogo>(111),
      .tabla = "EmpreServ",
      .campo_nombre = "EMPRESA",
      .titulo_lista = "Empresas de Servicios",
      .objeto = "Empresa",
      .campos = {"EMPRESA", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL", "PER_CONTACTO", "TELEFONO1",
                 "TELEFONO2", "FAX", "MOVIL", "E_MAIL", "NOTAS"},
      .mayusculas = {"EMPRESA", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL", "PER_CONTACTO", "TELEFONO1",
                     "TELEFONO2", "FAX", "MOVIL"}};
  d.auxiliar_imprimir = true;
  d.tipo_renombrar = "EmpreServ";
  d.escape = catalogos::TEscape::SiemprePregunta;
  d.banderas = {.anadir_registro = true, .editar_registro = true};
  d.error_editar = "Error al editar Empresa.";
  d.error_eliminar = "Error al eliminar Empresa.";
  d.texto_vacia = "La base de datos de Empresas está vacía.";
  return d;
}

}  // namespace

const catalogos::TDefinicionCatalogo& CatalogoEmpreServ() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const catalogos::TDefinicionCatalogo d = Construir();
  return d;
}

TListaEmpreServ::TListaEmpreServ(const calc::CalcContext& ctx, engine::TEngineTable& empresas)
    : TListaRenombraAlGuardar(ctx, CatalogoEmpreServ(), empresas, [&ctx, &empresas](catalogos::TRenombrar renombrar) {
        // The lambda captures ctx and empresas by reference, so both must outlive the list.
        return std::make_unique<TEditorCatalogoVehi>(ctx, CatalogoEmpreServ(), empresas, std::move(renombrar));
      }) {}

const catalogos::TOrdenTitulos& OrdenEmpreServ() {
  static const catalogos::TOrdenTitulos orden{
      "EmpresaServ",
      {{"EMPRESA", "Orden_Empre"}, {"POBLACION", "Orden_Poblacion"}, {"PROVINCIA", "Orden_Provincia"}}};
  return orden;
}

const TClavesTamano& ClavesTamanoEmpreServ() {
  // Width goes before height in both the keys and the minimums.
  static const TClavesTamano claves{QStringLiteral("EmpresaServ"), QStringLiteral("FormAncho"),
                                    QStringLiteral("FormAlto"), kAnchoMinimoEmpreServ, kAltoMinimoEmpreServ};
  return claves;
}

bool IntroAcepta(const catalogos::TEditorCatalogo& editor) { return editor.AceptarHabilitado(); }

}  // namespace vehicles
