/*
 * Copies archived machines and their archived works into the local ListaTrabajosEqui, then hands
 * over to InformeHorasEqui, which takes only the context. That table is therefore the link between
 * the two halves, and printing has to follow staging. GenerarInformeHistoHorasEqui keeps that
 * order and stops with a message when no row was staged.
 */
#include "app/equipment/informe_histo_trabajos_equipo.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

namespace {

// Does nothing when either side lacks the field, so a column missing from one table leaves the
// staged value unset instead of stopping the report.
void CopiarCampoHisto(engine::TDataSet& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  engine::TField* d = destino.FindField(campo);
  engine::TField* o = origen.FindField(de);
  if (d != nullptr && o != nullptr) d->Assign(*o);
}

}  // namespace

TCriteriosHorasEqui& CriteriosHistoHorasEqui() {
  static TCriteriosHorasEqui criterios;
  return criterios;
}

int LlenarListaHistoHorasEqui(const calc::CalcContext& ctx, const TCriteriosHorasEqui& c) {
  TConsulta vaciar(ctx, TBase::Local, {"Delete from ListaTrabajosEqui"});
  vaciar.Ejecutar();
  TConsulta equipos(ctx, TBase::Principal, {"Select * Into Memory DbEqui from HistoEquipos"});
  // This line and the Equi parameter below hang on the same c.Uno test; change both together.
  if (c.Uno) equipos.Linea("Where Cod_Equi = :Equi");
  equipos.Linea("Order By Matri_Equi, Cod_Equi");
  if (c.Uno) equipos.Param("Equi").SetAsInteger(c.Equipo);
  calc::TTabla lista(ctx, TBase::Local, "ListaTrabajosEqui");
  int filas = 0;
  for (engine::TEngineQuery& e = equipos.Abrir(); !e.Eof(); e.Next()) {
    TConsulta trabajos(ctx, TBase::Principal,
                       {"Select * Into Memory DbTrabEqui from HistoTrabajosEqui", "Where Cod_Equipo = :Equi"});
    // Both limits are inclusive and look at the start date alone: with Desde on 1 March, a work
    // running from 28 February to 3 March is left out.
    if (c.Desde.isValid()) trabajos.Linea("and Fecha_Ini >= :Desde");
    if (c.Hasta.isValid()) trabajos.Linea("and Fecha_Ini <= :Hasta");
    trabajos.Linea("Order By Fecha_Ini, Codigo");
    trabajos.Param("Equi").SetAsInteger(calc::Entero(e.FieldByName("COD_EQUI")));
    if (c.Desde.isValid()) trabajos.Param("Desde").SetAsDate(calc::DiaMotor(c.Desde));
    if (c.Hasta.isValid()) trabajos.Param("Hasta").SetAsDate(calc::DiaMotor(c.Hasta));
    for (engine::TEngineQuery& t = trabajos.Abrir(); !t.Eof(); t.Next()) {
      lista->Append();
      for (const char* campo : {"COD_EQUIPO", "FECHA_INI", "FECHA_FIN", "HORAS_ANTERIOR", "HORAS_ACTUAL",
                                "HORAS_TRABAJO", "TRABAJO", "NOTAS"})
        CopiarCampoHisto(lista.t(), campo, t, campo);
      CopiarCampoHisto(lista.t(), "EMPRESA", e, "S_EMPRESA");
      CopiarCampoHisto(lista.t(), "MATRI_EQUI", e, "MATRI_EQUI");
      CopiarCampoHisto(lista.t(), "MARCA_EQUI", e, "S_MARCA_EQUI");
      CopiarCampoHisto(lista.t(), "MODELO_EQUI", e, "S_MODELO_EQUI");
      // The two codes cross over: the staged COD_EQUIPO is the work's machine number, while
      // COD_EQUI takes the machine's own COD_EQUIPO.
      CopiarCampoHisto(lista.t(), "COD_EQUI", e, "COD_EQUIPO");
      CopiarCampoHisto(lista.t(), "S_EQUIPO", e, "S_TIPO_EQUI");
      // The machine's total goes to HORAS_EQUIPO because the staged HORAS_TRABAJO already holds
      // the hours of the work.
      CopiarCampoHisto(lista.t(), "HORAS_EQUIPO", e, "HORAS_TRABAJO");
      lista->Post();
      ++filas;
    }
  }
  return filas;
}

std::optional<platform::report::PreparedReport> GenerarInformeHistoHorasEqui(const calc::CalcContext& ctx,
                                                                             const TCriteriosHorasEqui& c) {
  if (LlenarListaHistoHorasEqui(ctx, c) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos de trabajos de equipos para listar"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  return InformeHorasEqui(ctx);
}

}  // namespace equipos
