/*
 * Keeps one vehicle's list of fines, its labels and its buttons in step with a filter that
 * outlives the page in the ini file. Mostrar loads the filter and AplicarFiltro replaces and
 * stores it; both end in Refrescar, which queries the rows, adds up the amount and hands over to
 * MostrarDatos for the current fine and the action states. Texts and action states leave through
 * estado_, keyed by name.
 */
#include "app/incidents/pagina_multas.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace incidencias {

using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccionMultas = QStringLiteral("Multas");

// The text columns go through a table of column and destination pairs, so another text column
// needs a pair here and a member in TFilaMulta. The query selects every column and needs no change
// for it.
void LeerFilaMulta(TConsulta& q, TFilaMulta& f) {
  const auto texto = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
  f.Codigo = calc::Entero(q.Campo("CODIGO"));
  f.Fecha = calc::Fecha(q.Campo("FECHA"));
  f.Importe = calc::Numero(q.Campo("IMPORTE"));
  for (auto [campo, destino] : {std::pair{"DOC_VIN", &f.DocVin}, {"EXPEDIENTE", &f.Expediente}, {"TITULAR", &f.Titular},
                                {"S_NIF", &f.SNif}, {"S_CONDUCTOR", &f.SConductor}, {"INFRACCION", &f.Infraccion},
                                {"NOTAS", &f.Notas}, {"ANVERSO", &f.Anverso}})
    *destino = texto(campo);
}

}  // namespace

TPaginaMultas::TPaginaMultas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : TPaginaDocumentos(ctx, estado, std::move(rutaIni),
                        {kSeccionMultas, QStringLiteral("La base de datos de Multas está vacía."),
                         QStringLiteral("Error al Editar Multa."), QStringLiteral("Error al Eliminar Multa."), {}}) {
  // These names are the ones MostrarDatos switches on and off; keep the two lists equal.
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionEliminarFiltroMultas",
                            "AccionDocumentosMultas", "AccionPasarDatosHistoMultas", "AccionImprimirSelec",
                            "AccionImprimirTodos"});
}

// The vehicle and the filter are both set before Refrescar, because its two queries take their
// conditions from them.
void TPaginaMultas::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaMultas;
  {
    const platform::TIniFile ini(ini_);
    // A missing key reads as 0, which TFiltroMultas::Activo counts as no driver criterion.
    filtro_.Conductor = ini.ReadInteger(kSeccionMultas, "Conductor", 0);
    filtro_.Desde = LeerFecha(ini, "FechaDel");
    filtro_.Hasta = LeerFecha(ini, "FechaAl");
  }
  Refrescar();
}

void TPaginaMultas::Refrescar() {
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo_, true);
  t.Clave(QStringLiteral("Conductor = "), filtro_.Conductor);
  t.Desde(QStringLiteral("Fecha"), filtro_.Desde);
  t.Hasta(QStringLiteral("Fecha"), filtro_.Hasta);
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbMultas from Multas", t.Resultado().toStdString(), "Order By Fecha, Codigo"});
  LeerFilas(q, LeerFilaMulta, &TFilaMulta::Importe);
  // The amount covers the vehicle's fines in the date range, whatever the driver.
  double importe = 0;
  // Tells "no fines" from "fines adding up to zero": without a row the label is empty, with one it
  // shows the amount even if that is 0. With fines of 150 and 50 by two drivers, a filter on the
  // first driver still gives "Importe 200,00 ".
  bool alguna = false;
  {
    app::lists::TTextoFiltro s(app::lists::TTextoFiltro::TUnion::Where);
    s.Clave(QStringLiteral("Matricula = "), vehiculo_, true);
    s.Desde(QStringLiteral("Fecha"), filtro_.Desde);
    s.Hasta(QStringLiteral("Fecha"), filtro_.Hasta);
    TConsulta suma(ctx_, TBase::Principal,
                   {"Select Importe Into Memory DbSumaMultas from Multas", s.Resultado().toStdString()});
    for (suma.Abrir(); !suma.q().Eof(); suma.q().Next()) {
      importe += calc::Numero(suma.Campo("IMPORTE"));
      alguna = true;
    }
  }
  // The count is that of the listed rows, so it follows the driver filter, unlike the amount
  // beside it.
  estado_.PonerTexto("PnlNumReg", QString::number(filas_.size()));
  estado_.PonerTexto("LblTotalMultas", alguna ? QStringLiteral("Importe ") + common::FormatearImporte(importe) +
                                                    QStringLiteral(" ")
                                              : QString());
  estado_.PonerTexto("LblCaption", kit::LineaVehiculo(ctx_, QStringLiteral(" Multas - "), vehiculo_));
  app::lists::TCriteriosDescripcion c;
  c.Conductor = filtro_.Conductor;
  c.Desde = filtro_.Desde;
  c.Hasta = filtro_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridMultas"), c, false, filtro_.Activo());
  // Comes last because the action states are worked out from the rows and the filter just settled.
  MostrarDatos(Ultima());
}

// The current code is stored before FilaActual looks for its row. When there is none, the offence
// and the notes are blanked, so the previous fine's texts don't linger.
void TPaginaMultas::MostrarDatos(int multa) {
  actual_ = multa;
  const TFilaMulta* f = FilaActual();
  estado_.PonerTexto("DbmInfraccion", f ? f->Infraccion : QString());
  estado_.PonerTexto("DbmNotas", f ? f->Notas : QString());
  // Adding, moving to history and printing depend on there being vehicles, not on the rows listed,
  // so they stay enabled when the filter leaves the list empty.
  const long long vehiculos = Vehiculos();
  estado_.HabilitarAccion("AccionAnadir", vehiculos > 0);
  estado_.HabilitarAccion("AccionEditar", !filas_.empty());
  estado_.HabilitarAccion("AccionEliminar", !filas_.empty());
  estado_.HabilitarAccion("AccionDocumentosMultas", f != nullptr);
  estado_.HabilitarAccion("AccionEliminarFiltroMultas", filtro_.Activo());
  estado_.HabilitarAccion("AccionPasarDatosHistoMultas", vehiculos > 0);
  estado_.HabilitarAccion("AccionImprimirSelec", vehiculos > 0);
  estado_.HabilitarAccion("AccionImprimirTodos", vehiculos > 0);
}

// Writes the same three keys that Mostrar reads, so the filter is back the next time the page is
// shown. QuitarFiltro comes through here too, and so overwrites the stored driver with 0.
void TPaginaMultas::AplicarFiltro(const TFiltroMultas& filtro) {
  filtro_ = filtro;
  Escribir("Conductor", QString::number(filtro_.Conductor));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  Refrescar();
}

// Either the modify or the create right is enough.
bool TPaginaMultas::PuedePasarHistorico() const {
  return kit::ConDerecho(ctx_, ctx_.estado->fModificar() || ctx_.estado->fCrear());
}

}  // namespace incidencias
