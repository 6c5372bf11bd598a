/*
 * Shows the archived vehicles and the history tyre jobs of the selected one, and deletes those
 * jobs one by one, by vehicle or for all vehicles. The base class holds the vehicle and job lists
 * and calls back here to read them and to refresh texts, lines and actions. The saved filter and
 * column order feed the job query, so a change to either is followed by a new read. The deletions
 * build their conditions with the same method as the list, run through one counting wrapper and
 * then read the jobs again.
 */
#include "app/tyres/historico_ruedas_pagina.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/kit/pagina_documento.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/kit/lineas_historico.h"
#include "app/kit/preguntas_historico.h"
#include "app/lists/conexion.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/totales_lineas.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/tyres/historico_ruedas.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "platform/ini_file.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::Texto;

namespace {

const QString kSeccionHistoNeu = QStringLiteral("HistoRuedas");

constexpr kit::TOrdenColumna kOrdenesHistoRuedas[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                                      {"FECHA_SUSTI", "Orden_Fecha_Susti", "Fecha_Susti"},
                                                      {"KM_SUSTI", "Orden_KmSusti", "Km_Susti"},
                                                      {"HORAS_SUSTI", "Orden_HorasSusti", "Horas_Susti"},
                                                      {"S_TALLER", "Orden_Taller", "S_Taller"},
                                                      {"FACTURA", "Orden_Factura", "Factura"}};

constexpr auto* ImporteHistoNeu = &kit::TextoImporteLinea;

}  // namespace

// Runs a deletion as one history run (one job with its lines at a time),
// each job deleted counted as it goes: a failure part-way is shown and
// logged, and the jobs deleted before it stay deleted and counted.
int TPaginaHistoRuedas::Borrar(const std::function<void(const std::function<void(int)>& borrado)>& borrar) {
  int n = 0;
  kit::EjecutarHistorico(
      [&] {
        // Counts here because the deletion's own return value is lost when it throws: if the third
        // job fails, n is already 2. The count goes up before the hook runs, so a hook that throws
        // still leaves its job counted.
        borrar([&](int codigo) {
          ++n;
          if (TrasBorrar) TrasBorrar(codigo);
        });
      },
      QStringLiteral("Error al ELIMINAR registro."));
  return n;
}

// Keeps a copy of the context but only a reference to the page state, which must therefore outlive
// the page. The actions declared here are the ones ActivarAcciones switches later.
TPaginaHistoRuedas::TPaginaHistoRuedas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)), orden_(kSeccionHistoNeu, "Indice", kOrdenesHistoRuedas) {
  estado_.DeclararAcciones({"AccionEliminarHistoNeu", "AccionImprimeHistoRuedas", "AccionFiltro",
                            "AccionEliminarFiltro", "AccionDocEscaneadoA", "AccionDocEscaneadoR",
                            "AccionVolverABdOriginal", "AccionPasaDatosExcel", "AccionEliminarMatri"});
}

TPaginaHistoRuedas::~TPaginaHistoRuedas() { Cerrar(); }

void TPaginaHistoRuedas::Cerrar() { pantalla_.Cerrar(ctx_); }

void TPaginaHistoRuedas::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionHistoNeu, clave, valor);
}

// Loads filter, order and vehicle filter before any list is read, because LeerListaDuenos and
// LeerListaRegistros take them from the members.
void TPaginaHistoRuedas::Mostrar() {
  {
    const platform::TIniFile ini(ini_);
    empresa_ = ini.ReadInteger(kSeccionHistoNeu, "Empresa", 0);
    filtro_.Taller = ini.ReadInteger(kSeccionHistoNeu, "Taller", 0);
    // A missing or unreadable date ends as a null QDate, not as an error.
    filtro_.Desde = common::LeerTextoFecha(ini.ReadString(kSeccionHistoNeu, "FechaDel", QString())).value_or(QDate());
    filtro_.Hasta = common::LeerTextoFecha(ini.ReadString(kSeccionHistoNeu, "FechaAl", QString())).value_or(QDate());
  }
  orden_.Leer(ini_);
  pantalla_.Abrir(ctx_, kPaginaHistoRuedas);
  filtro_vehiculos_ = kit::LeerFiltroHistoVehiculos(ini_);
  LeerDuenos();
  ElegirDueno(DuenoListado(0));
}

std::vector<TVehiculoHistoRuedas> TPaginaHistoRuedas::LeerListaDuenos() {
  return kit::VehiculosHistorico(ctx_, filtro_vehiculos_);
}

void TPaginaHistoRuedas::AlLeerDuenos() {
  estado_.PonerTexto("PnlNumRegMatri", QString::number(Duenos().size()));
}

// Used by the list and by the deletions by vehicle, so both select by the same rule. The history's
// Matricula column holds the vehicle's code, not its plate text.
std::string TPaginaHistoRuedas::Condicion(int codMatri, const TFiltroRuedas& f) const {
  // A vehicle code of 0 would select every vehicle's jobs.
  if (codMatri <= 0) return " Where Matricula = 0";
  return mantto::CondicionMantenimientos(codMatri, f.Taller, f.Desde, f.Hasta).toStdString();
}

std::vector<TRegistroHistoRueda> TPaginaHistoRuedas::LeerListaRegistros(int vehiculo) {
  std::vector<TRegistroHistoRueda> registros;
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbHistoNeu from HistoRuedas", Condicion(vehiculo, filtro_)});
  // Without a chosen column the jobs go by date, and the code settles the order of jobs with the
  // same date.
  if (orden_.Campo() != nullptr) {
    orden_.Ordenar(q);
  } else {
    q.Linea("Order By Fecha, Codigo");
  }
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TRegistroHistoRueda r;
    r.Codigo = Entero(q.Campo("CODIGO"));
    r.CodRueda = Entero(q.Campo("COD_RUEDA"));
    r.Fecha = calc::Fecha(q.Campo("FECHA"));
    r.Cantidad = Entero(q.Campo("CANTIDAD"));
    r.Kilometros = Entero(q.Campo("KILOMETROS"));
    r.KmRueda = Entero(q.Campo("KM_RUEDA"));
    r.Horas = Numero(q.Campo("HORAS"));
    r.HorasRueda = Numero(q.Campo("HORAS_RUEDA"));
    r.Total = Numero(q.Campo("TOTAL"));
    r.Factura = Texto(q.Campo("FACTURA"));
    r.STaller = Texto(q.Campo("S_TALLER"));
    r.Anverso = Texto(q.Campo("ANVERSO"));
    r.Reverso = Texto(q.Campo("REVERSO"));
    r.Observaciones = Texto(q.Campo("OBSERVACIONES"));
    // The field names count positions from 1 and the arrays from 0: k = 1 fills element 0.
    for (int k = 1; k <= kPosiciones; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      r.Montadas[i] = q.Campo(CampoPosicion("RUEDA_", k)).AsBoolean();
      r.Estados[i] = Texto(q.Campo(CampoPosicion("ESTADO_", k)));
    }
    registros.push_back(r);
  }
  return registros;
}

void TPaginaHistoRuedas::AlLeerRegistros() {
  estado_.PonerTexto("PnlNumReg", QString::number(Registros().size()));
  estado_.PonerTexto("LblTotal", QStringLiteral("Total Ruedas: ") + common::FormatearImporte(TotalRegistros()));
  QString linea = QStringLiteral(" ");
  {
    // The description comes from the archived vehicle; when it is not found, the line keeps its
    // single space and so clears the previous vehicle's text.
    TConsulta v(ctx_, TBase::Principal, {"Select * Into Memory DbVehiHisto from HistoMatriculas", "Where Cod_Matri = :c"});
    v.Param("c").SetAsInteger(Dueno());
    if (!v.Abrir().IsEmpty()) linea = app::lists::DescripcionVehiculo(linea, v.q());
  }
  estado_.PonerTexto("PnlInfo", linea);
  kit::PonerPistaTallerFechas(ctx_, estado_, QStringLiteral("GridHistoRuedas"), filtro_.Taller, filtro_.Desde,
                              filtro_.Hasta, true, filtro_.Activo());
}

// Loads the lines, totals and notes of the job that becomes current. A null job means none is
// selected: the lines stay empty, the totals are asked for code 0 and the texts are cleared.
void TPaginaHistoRuedas::AlElegirRegistro(const TRegistroHistoRueda* r) {
  lineas_ = {};
  const int rueda = r == nullptr ? 0 : r->CodRueda;
  if (r != nullptr) {
    const auto leer = [&](const char* tabla, const std::function<void(engine::TEngineQuery&)>& fila) {
      // Lines are found by the job's COD_RUEDA together with the vehicle, not by its own code: a
      // job with Codigo 7 and CodRueda 120 has its lines under Cod_Neu 120.
      kit::RecorrerLineasHisto(ctx_, tabla, "Cod_Neu", "Matricula", rueda, Dueno(), fila);
    };
    leer("HistoHorRepRuedas", [&](engine::TEngineQuery& l) {
      lineas_.ManoObra.push_back(kit::FilaManoObraHisto(ctx_, l));
      // One note is added for each row, even an empty one, so note i belongs to row i; the
      // materials keep the same pairing.
      lineas_.NotasManoObra << Texto(l.FieldByName("NOTAS"));
    });
    leer("HistoRepuRuedas", [&](engine::TEngineQuery& l) {
      lineas_.Materiales.push_back(
          {kit::TextoFechaLinea(l.FieldByName("FECHA")), Texto(l.FieldByName("ARTICULO")), Texto(l.FieldByName("S_MEDIDA_NEU")),
           ImporteHistoNeu(l.FieldByName("CANTIDAD")), ImporteHistoNeu(l.FieldByName("PRECIO")), ImporteHistoNeu(l.FieldByName("IMPORTE")),
           kit::TasaDescuentoLinea(ctx_, l), ImporteHistoNeu(l.FieldByName("DESCUENTO")),
           ImporteHistoNeu(l.FieldByName("BASE_IMPONIBLE")), kit::TasaImpuestoLinea(ctx_, l),
           ImporteHistoNeu(l.FieldByName("IMPUESTOS")), ImporteHistoNeu(l.FieldByName("TOTAL")), Texto(l.FieldByName("S_PROVEEDOR"))});
      lineas_.NotasMateriales << Texto(l.FieldByName("OBSERVACIONES"));
    });
  }
  app::lists::TTotalesLineas(app::lists::TConexion{ctx_.sesion, ctx_.base})
      .TotalesTrabajoRueda(&estado_, true, rueda, Dueno(), {}, {});
  estado_.PonerTexto("LblImporte", r == nullptr ? QString() : common::FormatearImporte(r->Total));
  estado_.PonerTexto("DbmNotas", r == nullptr ? QString() : r->Observaciones);
  ActivarAcciones();
}

// Recomputes every action from the lists, the filter and the current job, then tells the listener,
// if there is one. It runs at the end of each change of job.
void TPaginaHistoRuedas::ActivarAcciones() {
  const TRegistroHistoRueda* r = RegistroActual();
  const bool hay = !Registros().empty();
  estado_.HabilitarAccion("AccionEliminarHistoNeu", hay);
  estado_.HabilitarAccion("AccionImprimeHistoRuedas", !Duenos().empty());
  estado_.HabilitarAccion("AccionFiltro", true);
  estado_.HabilitarAccion("AccionEliminarFiltro", filtro_.Activo());
  estado_.HabilitarAccion("AccionDocEscaneadoA", r != nullptr && !r->Anverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", r != nullptr && !r->Reverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionVolverABdOriginal", !Duenos().empty());
  estado_.HabilitarAccion("AccionPasaDatosExcel", !Duenos().empty());
  // Needs only a selected vehicle, not jobs; EliminarVehiculo itself answers with a message when
  // the list is empty.
  estado_.HabilitarAccion("AccionEliminarMatri", Dueno() > 0);
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TPaginaHistoRuedas::ClicTitulo(const QString& columna) {
  orden_.Elegir(columna, ini_);
  // The sorting is done by the query, so a new order needs a new read.
  LeerRegistros();
}

// Takes the filter into use, saves it and reads the jobs again. The company is not part of this
// filter and is left untouched.
void TPaginaHistoRuedas::AplicarFiltro(const TFiltroRuedas& filtro) {
  filtro_ = filtro;
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  LeerRegistros();
}

void TPaginaHistoRuedas::QuitarFiltro() {
  // Cleared apart because AplicarFiltro does not write it. In this page the company narrows only
  // EliminarTodos.
  empresa_ = 0;
  Escribir("Empresa", "0");
  AplicarFiltro({});
}

int TPaginaHistoRuedas::EliminarUno() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  const TRegistroHistoRueda* r = RegistroActual();
  if (r == nullptr) {
    kit::AvisarHistoricoVacio(QStringLiteral("Error al eliminar Neumático del Histórico."),
          QStringLiteral("La base de datos de Histórico de Neumáticos está vacía."));
    return 0;
  }
  if (!kit::PreguntarSiNo(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"))) return 0;
  // Copied out because the current job belongs to the list, which is read again after the
  // deletion.
  const int codigo = r->Codigo;
  const int borrados =
      Borrar([&](const auto& borrado) { BorrarHistoRuedas(ctx_, " Where Codigo = " + std::to_string(codigo), borrado); });
  LeerRegistros();
  return borrados;
}

int TPaginaHistoRuedas::EliminarVehiculo() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  // The emptiness is judged on the loaded list, while the deletion queries again with the same
  // vehicle and filter.
  if (Registros().empty() || Dueno() <= 0) {
    kit::AvisarHistoricoVacio(QStringLiteral("Error al eliminar Neumático del Histórico."),
          QStringLiteral("La base de datos de Histórico de Neumáticos está vacía."));
    return 0;
  }
  if (!kit::PreguntarSiNo(QStringLiteral("Atención"),
                 QStringLiteral("Desea eliminar todos los registros asociados a la Matrícula seleccionada?"))) {
    return 0;
  }
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  const int borrados = Borrar([&](const auto& borrado) { BorrarHistoRuedas(ctx_, Condicion(Dueno(), filtro_), borrado); });
  LeerRegistros();
  return borrados;
}

int TPaginaHistoRuedas::EliminarTodos(const std::function<bool(TFiltroRuedas&)>& filtrar) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return 0;
  {
    // Looks at the whole history, without vehicle, company or dates, so the message appears only
    // when there is no job at all.
    TConsulta hay(ctx_, TBase::Principal, {"Select Codigo Into Memory DbHisto From HistoRuedas"});
    if (hay.Abrir().IsEmpty()) {
      kit::AvisarHistoricoVacio(QStringLiteral("Error al eliminar Histórico de Ruedas."),
            QStringLiteral("La base de datos de Histórico de Ruedas está vacía."));
      return 0;
    }
  }
  if (!kit::PreguntarSiNo(QStringLiteral("Atención"), QStringLiteral("Desea eliminar todos los registros?"))) return 0;
  // The dialog works on a copy: cancelling it, or passing no function, leaves the page's filter as
  // it was and deletes nothing.
  TFiltroRuedas criterios = filtro_;
  if (!filtrar || !filtrar(criterios)) return 0;
  // The accepted criteria become the page's saved filter before the deletion starts, so they
  // remain even if the run fails.
  AplicarFiltro(criterios);
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  const int borrados = Borrar([&](const auto& borrado) {
    std::vector<int> codigos;
    {
      // Takes the vehicles from the table and not from the page's list, so the vehicle filter does
      // not narrow this deletion; only the company does. The codes are read whole before any job
      // is deleted.
      TConsulta q(ctx_, TBase::Principal, {"Select Cod_Matri Into Memory DbHistoMatri From HistoMatriculas"});
      if (empresa_ > 0) {
        q.Linea("Where Empresa = :e");
        q.Param("e").SetAsInteger(empresa_);
      }
      for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(Entero(q.Campo("COD_MATRI")));
    }
    for (int v : codigos) {
      // Without this check a vehicle code of 0 would delete the jobs stored with Matricula 0.
      if (v > 0) BorrarHistoRuedas(ctx_, Condicion(v, criterios), borrado);
    }
  });
  LeerRegistros();
  return borrados;
}

QString TPaginaHistoRuedas::DocumentoEscaneado(bool anverso) const {
  const TRegistroHistoRueda* r = RegistroActual();
  // With no current job an empty path is passed on, so the shared function gives the answer in
  // that case too.
  return kit::DocumentoEscaneado(r == nullptr ? QString() : (anverso ? r->Anverso : r->Reverso));
}

}  // namespace ruedas
