/*
 * Carries rows out of two older tables, Operarios and SaleCombusEqui, in two levels that do not
 * depend on each other. The first appends people, repoints the issued rows through a list taken
 * beforehand, and then refreshes the texts in DatosEpi and HistoDatosEpi. The second appends fuel
 * issues, completes them from a lookup on Equipos1, and empties its source last. In both, rows
 * must be posted before the step that relies on them: reading the new code, copying the texts or
 * deleting the source.
 */
#include "app/migration/niveles_fuentes_antiguas.h"

#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {

void OperariosAConductores(TNivelEnCurso& nivel) {
  if (!ExisteTabla(nivel.ctx(), "Operarios")) return;
  // Which issued rows each worker had before the level began: a row moves
  // once, even when a new person's code equals a later worker's old one.
  std::map<std::int64_t, std::vector<engine::TValue>> entregas;
  {
    // Suppose worker 5 is posted as person 9, so its rows now hold PERSONAL 9. When the old worker
    // 9 comes up, this list still gives only the rows that were his at the start, and those of
    // worker 5 stay put.
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select CODIGO, PERSONAL From DatosEpi"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("PERSONAL").IsNull())
        entregas[r.FieldByName("PERSONAL").AsLargeInt()].push_back(r.FieldByName("CODIGO").Value());
  }
  {
    calc::TTabla personas(nivel.ctx(), calc::TBase::Principal, "Conductores");
    calc::TTabla datos_epi(nivel.ctx(), calc::TBase::Principal, "DatosEpi");
    calc::TConsulta operarios(nivel.ctx(), calc::TBase::Principal, {"Select * From Operarios"});
    for (engine::TEngineQuery& o = operarios.Abrir(); !o.Eof(); o.Next()) {
      personas->Append();
      Asignar(o, personas.t(),
              {{"CONDUCTOR", "NOMBRE"}, {"DOMICILIO", "DIRECCION"}, {"COD_POSTAL", "CO_POSTAL"},
               {"POBLACION", "POBLACION"}, {"PROVINCIA", "PROVINCIA"}, {"TELEFONO", "TELEFONO"}, {"MOVIL", "MOVIL"},
               {"FECHA_ALTA", "FECHA_ALTA"}, {"FOTO", "FOTO"}, {"CAMINO", "CAMINO"},
               {"OBSERVACIONES", "OBSERVACIONES"}});
      personas.Campo("ESTADO_PERSONA").SetAsString("0");
      personas.Campo("S_CARGO").SetAsString("CONDUCTOR");
      MarcarPrueba(personas.t());
      personas->Post();
      // The rows take the code the posted person received.
      const std::int64_t persona = personas.Campo("CODIGO").AsLargeInt();
      // The person is already posted here; without an old code there are no issued rows to find,
      // so only the repointing is skipped.
      if (o.FieldByName("CODIGO").IsNull()) continue;
      const auto suyas = entregas.find(o.FieldByName("CODIGO").AsLargeInt());
      if (suyas == entregas.end()) continue;
      for (const engine::TValue& entrega : suyas->second) {
        // The row is sought by its own code because PERSONAL is the field being changed; a row no
        // longer found is passed over.
        if (!datos_epi->Locate("CODIGO", entrega)) continue;
        datos_epi->Edit();
        datos_epi.Campo("PERSONAL").SetAsLargeInt(persona);
        datos_epi->Post();
      }
      nivel.Punto();
    }
  }
  // Built after the block above has posted the new people, so that their names and posts can be
  // found by the codes just written.
  const TCopiaPorCodigo personas(nivel.ctx(), "Conductores", {"CONDUCTOR", "CARGO", "S_CARGO"});
  const TCopiaPorCodigo equipos(nivel.ctx(), "EquiposEpi", {"EQUIPO"});
  // This pass edits all rows of both tables, not only those that were repointed.
  for (const char* tabla : {"DatosEpi", "HistoDatosEpi"}) {
    calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
    for (t->First(); !t->Eof(); t->Next()) {
      t->Edit();
      personas.Asignar(t.Campo("PERSONAL").Value(), t.t(),
                       {{"S_PERSONAL", "CONDUCTOR"}, {"CARGO", "CARGO"}, {"S_CARGO", "S_CARGO"}});
      equipos.Asignar(t.Campo("COD_EQUIPO").Value(), t.t(), {{"S_EQUIPO", "EQUIPO"}});
      t->Post();
      nivel.Punto();
    }
  }
}

void SalidasCombusEquiAntiguas(TNivelEnCurso& nivel) {
  if (!ExisteTabla(nivel.ctx(), "SaleCombusEqui")) return;
  // The first list holds the key fields and the second the fields to copy. Equipment is matched on
  // the pair EQUIPO and MATRI_VEHI, so the same EQUIPO on another vehicle is no match.
  const TCopiaPorClaves equipos(nivel.ctx(), "Equipos1", {"EQUIPO", "MATRI_VEHI"},
                                {"COD_EQUIPO", "S_TIPO_EQUI", "MATRI_EQUI", "TIPO_EQUI", "CODIGO", "S_MARCA_EQUI",
                                 "S_MODELO_EQUI"});
  {
    calc::TTabla salidas(nivel.ctx(), calc::TBase::Principal, "SaleCombus");
    calc::TConsulta antiguas(nivel.ctx(), calc::TBase::Principal, {"Select * From SaleCombusEqui"});
    for (engine::TEngineQuery& r = antiguas.Abrir(); !r.Eof(); r.Next()) {
      salidas->Append();
      Asignar(r, salidas.t(),
              {{"FECHA", "FECHA"}, {"COMBUSTIBLE", "COMBUSTIBLE"}, {"S_COMBUSTIBLE", "SCOMBUSTIBLE"},
               {"CANTIDAD", "CANTIDAD"}, {"PRECIO", "PRECIO"}, {"MARCA", "MARCA"}, {"MODELO", "MODELO"},
               {"ANIO", "ANIO"}, {"fPrueba", "fPrueba"}});
      // The equipment's code goes into the vehicle code only when it is one.
      if (const engine::TField* equipo = r.FindField("MATRI_EQUI");
          equipo != nullptr && !equipo->IsNull() && equipo->Value().GetKind() == engine::TValue::Kind::Integer)
        salidas.Campo("MATRICULA").Assign(*equipo);
      // Without matching equipment the issue is still posted, with its date, fuel, quantity and
      // price but without these fields.
      if (const TFilaCopia* fila = equipos.Buscar(r, {"EQUIPO", "MATRI_VEHI"})) {
        AsignarDeFila(*fila, salidas.t(),
                      {{"COD_UNIDAD", "COD_EQUIPO"}, {"TIPO_VEHI", "S_TIPO_EQUI"}, {"S_MATRICULA", "MATRI_EQUI"},
                       {"EQUIPO", "TIPO_EQUI"}, {"COD_EQUI", "CODIGO"}, {"S_MARCA", "S_MARCA_EQUI"},
                       {"S_MODELO", "S_MODELO_EQUI"}});
      }
      salidas->Post();
      nivel.Punto();
    }
  }
  // Emptied only after the loop has posted its copies. A later run would find the table with no
  // rows and add no duplicates.
  BorrarTodo(nivel, "SaleCombusEqui");
}

}  // namespace migracion
