/*
 * Turns tools into stock articles under a new group, and moves trailer readings without a live
 * vehicle reading into history. Both steps depend on codes given to appended rows: the group's
 * code is read back after posting and stored in each article, while a moved reading gets a new
 * code in the history. The second step copies first and deletes last, with a list of codes joining
 * the two phases.
 */
#include "app/migration/niveles_250_253.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"

namespace migracion {

void HerramientasDotacion(TNivelEnCurso& nivel) {
  static constexpr std::string_view kGrupo = "HERRAMIENTAS DOTACION";
  int grupo = 0;
  {
    // The block keeps the group table open just for this insert; only the new code leaves it.
    calc::TTabla grupos(nivel.ctx(), calc::TBase::Principal, "GruposRepu");
    grupos->Append();
    grupos.Campo("GRUPO").SetAsString(std::string(kGrupo));
    MarcarPrueba(grupos.t());
    grupos->Post();
    // The code the posted row received.
    grupo = calc::Entero(grupos.Campo("CODIGO"));
  }
  nivel.Punto();
  calc::TTabla articulos(nivel.ctx(), calc::TBase::Principal, "StockRep");
  calc::TTabla herramientas(nivel.ctx(), calc::TBase::Principal, "Herramientas");
  for (herramientas->First(); !herramientas->Eof(); herramientas->Next()) {
    // In the pairs below the article's field comes first and the tool's second, so ARTICULO is
    // filled from HERRAMIENTA.
    articulos->Append();
    articulos.Campo("GRUPO").SetAsInteger(grupo);
    articulos.Campo("S_GRUPO").SetAsString(std::string(kGrupo));
    // Older tool tables had the money, the make and the supplier: what this
    // database's tools lack is left empty.
    Asignar(herramientas.t(), articulos.t(),
            {{"ARTICULO", "HERRAMIENTA"}, {"IMPORTE", "IMPORTE"}, {"CANTIDAD", "CANTIDAD"},
             {"TIPO_DESCUENTO", "TIPO_DESCUENTO"}, {"DESCUENTO", "DESCUENTO"}, {"BASE_IMPONIBLE", "BASE_IMPONIBLE"},
             {"TIPO_IMPUESTO", "TIPO_IMPUESTO"}, {"IMPUESTOS", "IMPUESTOS"}, {"TOTAL", "TOTAL"}, {"PRECIO", "PRECIO"},
             {"REFERENCIA", "REFERENCIA"}, {"S_MARCA_ARTI", "MARCA"}, {"S_MODELO_ARTI", "MODELO"}, {"TIPO", "TIPO"},
             {"MEDIDA", "MEDIDA"}, {"PROVEEDOR", "PROVEEDOR"}, {"S_PROVEEDOR", "S_PROVEEDOR"}, {"FACTURA", "FACTURA"},
             {"OBSERVACIONES", "NOTAS"}, {"ANVERSO", "ANVERSO"}});
    MarcarPrueba(articulos.t());
    articulos->Post();
    nivel.Punto();
  }
}

void KmRemolquesAlHistorico(TNivelEnCurso& nivel) {
  // Codes of the readings copied. Deleting waits until the walk is over and the tables are closed,
  // so no row disappears under the cursor.
  std::vector<int> movidas;
  {
    calc::TTabla kilometros(nivel.ctx(), calc::TBase::Principal, "Kilometros");
    calc::TTabla remolques(nivel.ctx(), calc::TBase::Principal, "KmRemolques");
    calc::TTabla histo_km(nivel.ctx(), calc::TBase::Principal, "HistoKilometros");
    calc::TTabla histo_remolques(nivel.ctx(), calc::TBase::Principal, "HistoKmRemolques");
    for (remolques->First(); !remolques->Eof(); remolques->Next()) {
      const engine::TField& cod_km = remolques.Campo("COD_KM");
      // A reading stays only if it has a COD_KM and that code is still found; a null code moves
      // without a search.
      if (!cod_km.IsNull() && kilometros->Locate("CODIGO", cod_km.Value())) continue;
      histo_remolques->Append();
      // The history row gets its own code: the reading's would clash with
      // the codes the history already holds.
      calc::CopiarCamposIguales(remolques.t(), histo_remolques.t(), {"CODIGO"});
      histo_remolques->Post();
      // Vehicle, date and final km must all match. Without such a history row the trailer reading
      // moves just the same, and no vehicle row is touched.
      if (histo_km->Locate("MATRICULA;FECHA;KM_ACTUAL", {remolques.Campo("MATRI_VEHI").Value(),
                                                          remolques.Campo("FECHA").Value(),
                                                          remolques.Campo("KM_FIN").Value()})) {
        histo_km->Edit();
        // The reference cod_km follows the current trailer row, so it has to be used before Next.
        histo_km.Campo("COD_KM").Assign(cod_km);
        histo_km->Post();
      }
      // The code is noted only after its history row is posted, so the delete below covers nothing
      // that was not copied.
      movidas.push_back(calc::Entero(remolques.Campo("CODIGO")));
      nivel.Punto();
    }
  }
  // Exactly the readings copied go, by their own code (one without a
  // vehicle reading code too).
  for (const int codigo : movidas) {
    calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal, {"Delete from KmRemolques Where CODIGO = :Codigo"});
    borrar.Param("Codigo").SetAsInteger(codigo);
    borrar.Ejecutar();
  }
}

}  // namespace migracion
