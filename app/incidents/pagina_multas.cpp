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

QDate FechaIniMultas(const platform::TIniFile& ini, const QString& clave) {
  const QString texto = ini.ReadString(kSeccionMultas, clave, QString());
  if (texto.size() < 10 || texto.contains(' ') || texto.contains('_')) return {};
  return ini.ReadDate(kSeccionMultas, clave, QDate());
}

}  // namespace

TPaginaMultas::TPaginaMultas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionEliminarFiltroMultas",
                            "AccionDocumentosMultas", "AccionPasarDatosHistoMultas", "AccionImprimirSelec",
                            "AccionImprimirTodos"});
}

void TPaginaMultas::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionMultas, clave, valor);
}

void TPaginaMultas::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaMultas;
  {
    const platform::TIniFile ini(ini_);
    filtro_.Conductor = ini.ReadInteger(kSeccionMultas, "Conductor", 0);
    filtro_.Desde = FechaIniMultas(ini, "FechaDel");
    filtro_.Hasta = FechaIniMultas(ini, "FechaAl");
  }
  Refrescar();
}

void TPaginaMultas::Refrescar() {
  filas_.clear();
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo_, true);
  t.Clave(QStringLiteral("Conductor = "), filtro_.Conductor);
  t.Desde(QStringLiteral("Fecha"), filtro_.Desde);
  t.Hasta(QStringLiteral("Fecha"), filtro_.Hasta);
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbMultas from Multas", t.Resultado().toStdString(), "Order By Fecha, Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    auto texto = [&](const char* campo) { return calc::Texto(q.Campo(campo)); };
    TFilaMulta f;
    f.Codigo = calc::Entero(q.Campo("CODIGO"));
    f.DocVin = texto("DOC_VIN");
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Expediente = texto("EXPEDIENTE");
    f.Titular = texto("TITULAR");
    f.SNif = texto("S_NIF");
    f.SConductor = texto("S_CONDUCTOR");
    f.Importe = calc::Numero(q.Campo("IMPORTE"));
    f.Infraccion = texto("INFRACCION");
    f.Notas = texto("NOTAS");
    f.Anverso = texto("ANVERSO");
    filas_.push_back(f);
  }
  // The amount covers the vehicle's fines in the date range, whatever the driver.
  double importe = 0;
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
  MostrarDatos(filas_.empty() ? 0 : filas_.back().Codigo);
}

const TFilaMulta* TPaginaMultas::FilaActual() const { return kit::FilaConCodigo(filas_, actual_); }

void TPaginaMultas::MostrarDatos(int multa) {
  actual_ = multa;
  const TFilaMulta* f = FilaActual();
  estado_.PonerTexto("DbmInfraccion", f ? f->Infraccion : QString());
  estado_.PonerTexto("DbmNotas", f ? f->Notas : QString());
  long long vehiculos = 0;
  {
    calc::TTabla t(ctx_, TBase::Principal, "Matriculas");
    vehiculos = t->RecordCount();
  }
  estado_.HabilitarAccion("AccionAnadir", vehiculos > 0);
  estado_.HabilitarAccion("AccionEditar", !filas_.empty());
  estado_.HabilitarAccion("AccionEliminar", !filas_.empty());
  estado_.HabilitarAccion("AccionDocumentosMultas", f != nullptr);
  estado_.HabilitarAccion("AccionEliminarFiltroMultas", filtro_.Activo());
  estado_.HabilitarAccion("AccionPasarDatosHistoMultas", vehiculos > 0);
  estado_.HabilitarAccion("AccionImprimirSelec", vehiculos > 0);
  estado_.HabilitarAccion("AccionImprimirTodos", vehiculos > 0);
}

void TPaginaMultas::AplicarFiltro(const TFiltroMultas& filtro) {
  filtro_ = filtro;
  Escribir("Conductor", QString::number(filtro_.Conductor));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  Refrescar();
}

bool TPaginaMultas::ConRegistros(const QString& titulo) const {
  if (!filas_.empty()) return true;
  common::MostrarMensaje(titulo, QStringLiteral("La base de datos de Multas está vacía."), common::TipoMensaje::Error);
  return false;
}

bool TPaginaMultas::PuedeAnadir() const { return vehiculo_ > 0 && kit::ConDerecho(ctx_, ctx_.estado->fCrear()); }

bool TPaginaMultas::PuedeEditar() const {
  return kit::ConDerecho(ctx_, ctx_.estado->fModificar()) && ConRegistros(QStringLiteral("Error al Editar Multa."));
}

bool TPaginaMultas::PuedeEliminar() const {
  return kit::ConDerecho(ctx_, ctx_.estado->fEliminar()) && ConRegistros(QStringLiteral("Error al Eliminar Multa."));
}

bool TPaginaMultas::PuedePasarHistorico() const {
  return kit::ConDerecho(ctx_, ctx_.estado->fModificar() || ctx_.estado->fCrear());
}

}  // namespace incidencias
