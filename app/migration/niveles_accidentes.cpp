/*
 * Builds parts and labour rows from the fields of each accident. A query reads the accidents,
 * which are not changed, while two tables stay open to receive the new rows. For each accident the
 * parts rows come first, one per line of text, and the labour row follows if there is an amount
 * for it.
 */
#include "app/migration/niveles_accidentes.h"

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"

namespace migracion {

void LineasAccidentes(TNivelEnCurso& nivel) {
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, "RepuAccidentes");
  calc::TTabla horas(nivel.ctx(), calc::TBase::Principal, "HorasRepAccidentes");
  calc::TConsulta consulta(nivel.ctx(), calc::TBase::Principal, {"Select * From Accidentes"});
  engine::TEngineQuery& accidentes = consulta.Abrir();
  for (; !accidentes.Eof(); accidentes.Next()) {
    const std::vector<std::string> lineas = Lineas(accidentes.FieldByName("MATERIALES").AsString());
    if (lineas.empty()) continue;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      repuestos->Append();
      Asignar(accidentes, repuestos.t(),
              {{"COD_ACCIDENTE", "CODIGO"}, {"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"},
               {"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"}, {"COD_UNIDAD", "COD_UNIDAD"}});
      // A line longer than the article's text is cut: the memo keeps it whole.
      engine::TField& articulo = repuestos.Campo("ARTICULO");
      // A Size of 0 or less is taken as no limit. With a size of 50, a line of 70 bytes keeps its
      // first 50.
      articulo.SetAsString(articulo.Size() > 0 ? lineas[i].substr(0, std::size_t(articulo.Size())) : lineas[i]);
      // Without a date above 0 the new row's FECHA is not assigned.
      if (calc::Numero(accidentes.FieldByName("FECHA")) > 0) Asignar(accidentes, repuestos.t(), {{"FECHA", "FECHA"}});
      // The amounts belong to the accident as a whole, so one row carries them: with three lines
      // and IMPORTE_MAT 90, only the third row gets 90. On every row they would add up to 270.
      if (i + 1 == lineas.size()) {
        Asignar(accidentes, repuestos.t(),
                {{"IMPORTE", "IMPORTE_MAT"}, {"TIPO_DESCUENTO", "TIPO_DESCTO_MAT"}, {"DESCUENTO", "DESCUENTO_MAT"},
                 {"BASE_IMPONIBLE", "BASE_IMPO_MAT"}, {"TIPO_IMPUESTO", "TIPO_IMPUESTO_MAT"},
                 {"IMPUESTOS", "IMPUESTOS_MAT"}, {"TOTAL", "TOTAL_MAT"}});
      }
      MarcarPrueba(repuestos.t());
      repuestos->Post();
    }
    nivel.Punto();
    if (calc::Numero(accidentes.FieldByName("IMPORTE_MOB")) > 0) {
      horas->Append();
      Asignar(accidentes, horas.t(),
              {{"COD_ACCIDENTE", "CODIGO"}, {"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"},
               {"MARCA", "MARCA"}, {"S_MARCA", "S_MARCA"}, {"MODELO", "MODELO"}, {"S_MODELO", "S_MODELO"},
               {"COD_UNIDAD", "COD_UNIDAD"}, {"IMPORTE", "IMPORTE_MOB"}, {"TIPO_DESCUENTO", "TIPO_DESCTO_MOB"},
               {"DESCUENTO", "DESCUENTO_MOB"}, {"BASE_IMPONIBLE", "BASE_IMPO_MOB"},
               {"TIPO_IMPUESTO", "TIPO_IMPUESTO_MOB"}, {"IMPUESTOS", "IMPUESTOS_MOB"}, {"TOTAL", "TOTAL_MOB"}});
      MarcarPrueba(horas.t());
      horas->Post();
    }
    // This second mark is made even when no labour row was added, so each accident with lines
    // counts twice.
    nivel.Punto();
  }
}

}  // namespace migracion
