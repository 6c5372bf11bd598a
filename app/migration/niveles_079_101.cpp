/*
 * Upgrade steps that fill in names, codes, paths and amounts on rows already stored. Most build a
 * copy of a master table keyed by code and hand it to CopiarPorCodigo with the fields to write;
 * the steps that calculate go through Recorrer079, which edits every row, and two keep their own
 * loop so that unsuitable rows are left alone. EquipoRepuAveriasEqui reads the equipment code of
 * the breakdowns after EquipoAveriasEquipos has dealt with them, so those two must keep their
 * order.
 */
#include "app/migration/niveles_079_101.h"

#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

// Owns the cursor and the Edit and Post around arreglo, which should therefore just assign fields
// and not post or move the table. Rows are posted and counted even when arreglo changes nothing.
template <typename F>
void Recorrer079(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

}  // namespace

void CombustibleSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"TIPO_VEHI"});
  // Two separate walks over SaleCombus, as the fuel and the vehicle are found by different key
  // fields; a row with an unknown fuel can still get its vehicle type.
  CopiarPorCodigo(nivel, "SaleCombus", "COMBUSTIBLE", combustibles, {{"S_COMBUSTIBLE", "COMBUSTIBLE"}});
  CopiarPorCodigo(nivel, "SaleCombus", "MATRICULA", vehiculos, {{"TIPO_VEHI", "TIPO_VEHI"}});
}

void MatriculaUnidadControles(TNivelEnCurso& nivel) {
  // MATRICULA means two things here: in DatosControles it is the vehicle's code, used as key,
  // while in Matriculas it is the plate, which goes to S_MATRICULA.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA", "COD_UNIDAD"});
  CopiarPorCodigo(nivel, "DatosControles", "MATRICULA", vehiculos,
                  {{"S_MATRICULA", "MATRICULA"}, {"COD_UNIDAD", "COD_UNIDAD"}});
}

void LineasSinLecturaAnterior(TNivelEnCurso& nivel) {
  Recorrer079(nivel, "Combustible", [](calc::TTabla& t) {
    for (const std::string n : {"1", "2", "3"}) {
      if (calc::Entero(t.Campo("KM_ANTERIOR" + n)) != 0) continue;
      t.Campo("COMBUSTIBLE" + n).Clear();
      t.Campo("COMBUS_PROPIO" + n).SetAsBoolean(false);
    }
  });
}

void ProveedorSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep", {"PROVEEDOR", "S_PROVEEDOR"});
  CopiarPorCodigo(nivel, "SalidaRep", "COD_ARTICULO", articulos,
                  {{"PROVEEDOR", "PROVEEDOR"}, {"S_PROVEEDOR", "S_PROVEEDOR"}});
}

void EquipoAveriasEquipos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "Equipos1", {"CODIGO"});
  CopiarPorCodigo(nivel, "AveriasEqui", "COD_EQUIPO", equipos, {{"COD_EQUIPO", "CODIGO"}});
}

void EquipoRepuAveriasEqui(TNivelEnCurso& nivel) {
  // The part knows its breakdown, not its equipment, so the code is reached through the COD_EQUIPO
  // of AveriasEqui.
  const TCopiaPorCodigo averias(nivel.ctx(), "AveriasEqui", {"COD_EQUIPO"});
  CopiarPorCodigo(nivel, "RepuAveriasEqui", "COD_AVERIA", averias, {{"COD_EQUIPO", "COD_EQUIPO"}});
}

// These controls are matched by text, as type and identification together name the equipment. Rows
// with either part null are left out on both sides, so two missing values are not taken as a
// match.
void EquipoControlesEquipos(TNivelEnCurso& nivel) {
  // The first equipment of each type text and identification.
  std::map<std::pair<std::string, std::string>, engine::TValue> equipos;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, S_TIPO_EQUI, MATRI_EQUI From Equipos1"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const engine::TField& tipo = r.FieldByName("S_TIPO_EQUI");
      const engine::TField& matri = r.FieldByName("MATRI_EQUI");
      if (!tipo.IsNull() && !matri.IsNull())
        equipos.try_emplace(std::pair{tipo.AsString(), matri.AsString()}, r.FieldByName("CODIGO").Value());
    }
  }
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "DatosControlesEqui");
  for (t->First(); !t->Eof(); t->Next()) {
    const engine::TField& tipo = t.Campo("S_EQUIPO");
    const engine::TField& matri = t.Campo("MATRI_EQUI");
    if (tipo.IsNull() || matri.IsNull()) continue;
    // The texts must be equal character by character, including upper and lower case.
    const auto equipo = equipos.find({tipo.AsString(), matri.AsString()});
    if (equipo == equipos.end()) continue;
    t->Edit();
    t.Campo("COD_EQUIPO").SetValue(equipo->second);
    t->Post();
    nivel.Punto();
  }
}

void RutaDocumentos(TNivelEnCurso& nivel) {
  for (const char* tabla : {"DocVinc", "HistoDocVin"}) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      const engine::TField& carpeta = t.Campo("CARPETA");
      // Without a folder there is no path to build, and DOCUMENTO keeps what it had.
      if (carpeta.IsNull() || carpeta.AsString().empty()) continue;
      t->Edit();
      // The path field keeps what fits.
      engine::TField& documento = t.Campo("DOCUMENTO");
      // Folder and name are joined as they stand, with no separator added: "docs/" and "plan.pdf"
      // give "docs/plan.pdf".
      const std::string ruta = carpeta.AsString() + (t.Campo("NOM_DOC").IsNull() ? "" : t.Campo("NOM_DOC").AsString());
      // A Size of 0 is taken as no limit. With a Size of 10 the path "docs/plan.pdf" is stored as
      // "docs/plan.".
      documento.SetAsString(documento.Size() > 0 ? ruta.substr(0, std::size_t(documento.Size())) : ruta);
      t->Post();
      nivel.Punto();
    }
  }
}

void DescuentoImpuestoEntradas(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  Recorrer079(nivel, "EntraRep", [&](calc::TTabla& t) {
    using app::shell::LeerMonedaCero;
    const app::shell::TCurrency cantidad = LeerMonedaCero(t.Campo("CANTIDAD")), precio = LeerMonedaCero(t.Campo("PRECIO"));
    // The entry's calculated money: none without quantity and price.
    const app::shell::TLineMoney b =
        cantidad > 0 && precio > 0
            ? app::shell::LineMoney(cantidad, precio, tasas.Descuento(calc::Entero(t.Campo("TIPO_DESCUENTO"))),
                                    tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))))
            : app::shell::TLineMoney{};
    app::shell::EscribirMoneda(t.Campo("DESCUENTO"), b.Descuento);
    app::shell::EscribirMoneda(t.Campo("IMPUESTOS"), b.Impuestos);
  });
}

void DineroSalidasPorcentajes(TNivelEnCurso& nivel) {
  // DineroSalidaPorcentajes receives a record that Recorrer079 has already put in edit and will
  // post afterwards.
  Recorrer079(nivel, "SalidaRep", [](calc::TTabla& t) { DineroSalidaPorcentajes(t.t()); });
}

}  // namespace migracion
