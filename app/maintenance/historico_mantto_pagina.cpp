/*
 * Drives the maintenance history page: a list of history vehicles, the records of the chosen one,
 * and the lines of the chosen record. Mostrar loads the saved layout, orders and filters first,
 * because the queries that follow are built from them. Reading then flows downwards, from vehicle
 * to records to lines, and each level updates its counters, totals and actions through the AlLeer
 * and AlElegir methods. Changes to order, filter or layout are written to the ini file at once, so
 * the next Mostrar finds them.
 */
#include "app/maintenance/historico_mantto_pagina.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/kit/lineas_historico.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/totales_lineas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/shell/filtros_guardados.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::Texto;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccion = QStringLiteral("HistoManttoVehi");

// Each row ties a grid column to the order name saved in the ini file and to the fields of the
// Order By. Renaming a saved name would leave existing settings pointing at an order that is no
// longer in the table.
constexpr TOrdenColumna kOrdenesRegistros[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                               {"KILOMETROS", "Orden_Km", "Kilometros"},
                                               {"HORAS", "Orden_Horas", "Horas"},
                                               {"FACTURA", "Orden_Factura", "Factura"},
                                               {"S_TALLER", "Orden_Taller", "S_Taller"}};
// A click on S_EMPRESA, for example, saves "Orden_Empre_Matri" and sorts by S_Empresa, then
// Matricula within each company.
constexpr TOrdenColumna kOrdenesVehiculos[] = {{"MATRICULA", "Orden_Matri", "Matricula"},
                                               {"COD_UNIDAD", "Orden_CodUnidad", "Cod_Unidad"},
                                               {"S_TIPOVEHI", "Orden_TipoVehi", "S_TipoVehi"},
                                               {"S_EMPRESA", "Orden_Empre_Matri", "S_Empresa, Matricula"}};

constexpr auto* Importe = &kit::TextoImporteLinea;
constexpr auto* Dia = &kit::TextoFechaLinea;

}  // namespace

TPaginaHistoMantto::TPaginaHistoMantto(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)) {
  estado_.DeclararAcciones({"AccionEliminarHisto", "AccionImprimirHistoMantto", "AccionFiltroHistoMantto",
                            "AccionEliminarFiltroHistoMantto", "AccionDocEscaneadoA", "AccionVolverABdOriginal",
                            "AccionPasaDatosExcel", "AccionVisualizarDatos", "AccionOcultarColumnas",
                            "AccionOcultarColumnasHistoMatri", "AccionBuscarHistoMatri",
                            "AccionRepiteBuscarHistoMatri", "AccionEliminarHistoMatri"});
  // The actions that do not wait for data. Of the four declared above but left out here, removing
  // the filter and viewing the data follow the page's state in ActivarAcciones, and repeating a
  // search waits for BuscarVehiculo to succeed.
  for (const char* siempre : {"AccionEliminarHisto", "AccionImprimirHistoMantto", "AccionFiltroHistoMantto",
                              "AccionPasaDatosExcel",
                              "AccionVolverABdOriginal", "AccionOcultarColumnas", "AccionOcultarColumnasHistoMatri",
                              "AccionBuscarHistoMatri", "AccionEliminarHistoMatri"}) {
    estado_.HabilitarAccion(siempre, true);
  }
}

TPaginaHistoMantto::~TPaginaHistoMantto() { Cerrar(); }

void TPaginaHistoMantto::Cerrar() { pantalla_.Cerrar(ctx_); }

void TPaginaHistoMantto::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccion, clave, valor);
}

void TPaginaHistoMantto::Mostrar() {
  {
    const platform::TIniFile ini(ini_);
    indice_ = ini.ReadString(kSeccion, "Indice", QString());
    ancho_vehiculos_ = ini.ReadInteger(kSeccion, "Ancho", 0);
    altura_detalle_ = ini.ReadInteger(kSeccion, "Alto", 0);
    ancho_tareas_ = ini.ReadInteger(kSeccion, "PnlTareas", 0);
    alto_ = ini.ReadInteger(kSeccion, "FormAlto", 0);
    ancho_ = ini.ReadInteger(kSeccion, "FormAncho", 0);
    filtro_.Taller = ini.ReadInteger(kSeccion, "Taller", 0);
    const QString del = ini.ReadString(kSeccion, "FechaDel", QString());
    const QString al = ini.ReadString(kSeccion, "FechaAl", QString());
    // A missing or unreadable date becomes a null QDate, so a damaged setting does not stop the
    // page from opening.
    filtro_.Desde = common::LeerTextoFecha(del).value_or(QDate());
    filtro_.Hasta = common::LeerTextoFecha(al).value_or(QDate());
    // Keeps a saved page within the range 0 to 4: 7 becomes 4 and -1 becomes 0.
    pagina_ = std::clamp(ini.ReadInteger(kSeccion, "Pagina", 0), 0, 4);
    indice_matri_ = ini.ReadString("HistoMatri", "IndiceMatri", QString());
  }
  pantalla_.Abrir(ctx_, kPaginaHistoMantto);
  estado_.PonerPaginaActiva("PcHistoMantto", pagina_);
  // There is no search to repeat until BuscarVehiculo has found a vehicle in this showing.
  estado_.HabilitarAccion("AccionRepiteBuscarHistoMatri", false);
  // Must come before LeerDuenos, whose query is built from filtro_vehiculos_.
  LeerFiltroVehiculos();
  LeerDuenos();
  ElegirDueno(DuenoListado(0));
}

void TPaginaHistoMantto::LeerFiltroVehiculos() {
  filtro_vehiculos_ = LeerFiltroHistoVehiculos(ini_);
  app::lists::TCriteriosDescripcionVehi d;
  d.Empresa = filtro_vehiculos_.Empresa;
  d.Tipo = filtro_vehiculos_.Tipo;
  d.Marca = filtro_vehiculos_.Marca;
  d.Modelo = filtro_vehiculos_.Modelo;
  d.Localizacion = filtro_vehiculos_.Localizacion;
  d.Estado = filtro_vehiculos_.SEstado;
  d.FechaMatricula = filtro_vehiculos_.FechaMatriculaDesde;
  d.FechaAlta = filtro_vehiculos_.FechaAltaDesde;
  // The last argument comes from the same FiltroMatriculas text that ConsultaVehiculos puts in its
  // Where, so the hint calls the list filtered exactly when the query is.
  estado_.PonerHintRejilla("GridHistoMatri",
                           app::lists::TextoEstadoFiltro(app::lists::DescripcionFiltroVehi(d),
                                                         app::lists::NombresEnBase({ctx_.sesion, ctx_.base}), false,
                                                         !app::lists::FiltroMatriculas(filtro_vehiculos_).isEmpty()));
}

void TPaginaHistoMantto::RefrescarFiltroVehiculos() {
  // The query uses the filter held in memory, so a filter newly saved in the ini file has to be
  // read again before the lists are refreshed.
  LeerFiltroVehiculos();
  Refrescar();
}

// Shared by the list and by BuscarVehiculo, so a search walks the same vehicles in the same order
// as the grid. Without a chosen order the rows come by Codigo.
void TPaginaHistoMantto::ConsultaVehiculos(TConsulta& q) const {
  const QString filtro = app::lists::FiltroMatriculas(filtro_vehiculos_);
  q.Linea("Select * Into Memory DbHistoMatri from HistoMatriculas");
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  q.Linea("Order By " + (indice_matri_.isEmpty() ? std::string("Codigo") : OrdenarPor(kOrdenesVehiculos, indice_matri_)));
  q.Abrir();
}

std::vector<TVehiculoHistoMantto> TPaginaHistoMantto::LeerListaDuenos() {
  std::vector<TVehiculoHistoMantto> vehiculos;
  TConsulta q(ctx_, TBase::Principal);
  for (ConsultaVehiculos(q); !q.q().Eof(); q.q().Next()) {
    // The vehicle is identified by COD_MATRI, the code its history records are selected by, and
    // not by the row's own CODIGO.
    vehiculos.push_back({Entero(q.Campo("COD_MATRI")), Texto(q.Campo("MATRICULA")), Texto(q.Campo("COD_UNIDAD")),
                         Texto(q.Campo("S_TIPOVEHI")), Texto(q.Campo("S_EMPRESA"))});
  }
  return vehiculos;
}

void TPaginaHistoMantto::AlLeerDuenos() {
  estado_.PonerTexto("PnlNumRegMatri", QString::number(Duenos().size()));
}

// Reads the vehicle's records within the page's workshop and dates. The default order adds Codigo
// after Fecha, so records of the same day keep a fixed sequence.
std::vector<TRegistroHistoMantto> TPaginaHistoMantto::LeerListaRegistros(int vehiculo) {
  std::vector<TRegistroHistoMantto> registros;
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbHistoMantto from HistoMantto",
               CondicionMantenimientos(vehiculo, filtro_.Taller, filtro_.Desde, filtro_.Hasta).toStdString(),
               "Order By " + (indice_.isEmpty() ? std::string("Fecha, Codigo") : OrdenarPor(kOrdenesRegistros, indice_))});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TRegistroHistoMantto r;
    r.Codigo = Entero(q.Campo("CODIGO"));
    // Two codes are kept: CODIGO identifies the history record, while COD_MANTTO is the one its
    // lines carry and the one AlElegirRegistro looks them up by.
    r.CodMantto = Entero(q.Campo("COD_MANTTO"));
    r.Fecha = calc::Fecha(q.Campo("FECHA"));
    r.Kilometros = Entero(q.Campo("KILOMETROS"));
    r.Horas = Numero(q.Campo("HORAS"));
    r.Total = Numero(q.Campo("TOTAL_MANTTO"));
    r.Factura = Texto(q.Campo("FACTURA"));
    r.STaller = Texto(q.Campo("S_TALLER"));
    r.Anverso = Texto(q.Campo("ANVERSO"));
    r.Observaciones = Texto(q.Campo("OBSERVACIONES"));
    registros.push_back(r);
  }
  return registros;
}

// The count and the total cover the records listed under the current filter, not the vehicle's
// whole history.
void TPaginaHistoMantto::AlLeerRegistros() {
  estado_.PonerTexto("PnlNumReg", QString::number(Registros().size()));
  estado_.PonerTexto("LblImporteTotal", QStringLiteral("Total Mantto.: ") + common::FormatearImporte(TotalRegistros()));
  kit::PonerPistaTallerFechas(ctx_, estado_, QStringLiteral("GridHistoMantto"), filtro_.Taller, filtro_.Desde,
                              filtro_.Hasta, true, filtro_.Activo());
}

// Reads the five line tables of one record, taking their names and the owner's key field from the
// record kind, so vehicles and machines share the code. Rows come back as display texts. The notes
// and detail lists run parallel to their rows: index 2 in NotasManoObra belongs to row 2 of
// ManoObra, so each callback must add to all its lists together.
TLineasHistoMantto LineasHistoMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo, int codMantto,
                                     int clave) {
  TLineasHistoMantto lineas;
  auto leer = [&](const char* tabla, const std::function<void(engine::TEngineQuery&)>& fila) {
    // Lines are matched on both the maintenance code and the owner's key, so the caller has to
    // pass a pair that belongs together.
    kit::RecorrerLineasHisto(ctx, tabla, "Cod_Mantto", tipo.Clave, codMantto, clave, fila);
  };
  // The part's name: the vehicles' lines keep it in ARTI_REPU.
  const char* articulo = tipo.Equipo ? "REPUESTOS" : "ARTI_REPU";
  leer(tipo.ManoObra.historico, [&](engine::TEngineQuery& l) {
    lineas.ManoObra.push_back(kit::FilaManoObraHisto(ctx, l));
    lineas.NotasManoObra << Texto(l.FieldByName("NOTAS"));
  });
  leer(tipo.Materiales.historico, [&](engine::TEngineQuery& l) {
    // Worked out once per line, since both the grid row and the detail card below show these
    // rates.
    const QString descuento = kit::TasaDescuentoLinea(ctx, l), impuesto = kit::TasaImpuestoLinea(ctx, l);
    // The cells have no names, only positions: 14 of them, from the date to the supplier. A change
    // of order here must be matched wherever the row is shown.
    lineas.Materiales.push_back({Dia(l.FieldByName("FECHA")), Texto(l.FieldByName(articulo)),
                                 Texto(l.FieldByName("TIPO")), Texto(l.FieldByName("MEDIDA")),
                                 Importe(l.FieldByName("CANTIDAD")), Importe(l.FieldByName("PRECIO")),
                                 Importe(l.FieldByName("IMPORTE")), descuento, Importe(l.FieldByName("DESCUENTO")),
                                 Importe(l.FieldByName("BASE_IMPONIBLE")), impuesto,
                                 Importe(l.FieldByName("IMPUESTOS")), Importe(l.FieldByName("TOTAL")),
                                 Texto(l.FieldByName("S_PROVEEDOR"))});
    lineas.NotasMateriales << Texto(l.FieldByName("NOTAS"));
    lineas.FichasMateriales.push_back(
        {Dia(l.FieldByName("FECHA")), Texto(l.FieldByName("REFERENCIA")), Texto(l.FieldByName("REPUESTOS")),
         Texto(l.FieldByName("S_GRUPO_REPU")), Texto(l.FieldByName("TIPO")), Texto(l.FieldByName("MEDIDA")),
         Texto(l.FieldByName("S_PROVEEDOR")), Texto(l.FieldByName("COD_BARRAS")), Importe(l.FieldByName("CANTIDAD")),
         Importe(l.FieldByName("PRECIO")), Importe(l.FieldByName("IMPORTE")), descuento,
         Importe(l.FieldByName("DESCUENTO")), Importe(l.FieldByName("BASE_IMPONIBLE")), impuesto,
         Importe(l.FieldByName("IMPUESTOS")), Importe(l.FieldByName("TOTAL")), Texto(l.FieldByName("NOTAS")),
         l.FieldByName("DESCONT_ALMA").AsBoolean() ? QStringLiteral("SI") : QStringLiteral("NO")});
  });
  leer(tipo.TrabajoExterno.historico, [&](engine::TEngineQuery& l) {
    QStringList fila = {Dia(l.FieldByName("FECHA_INI")), Dia(l.FieldByName("FECHA_FIN")),
                        Texto(l.FieldByName("S_TALLER"))};
    // These 13 amounts follow the two dates and the workshop, making 16 cells: labour first (MOB),
    // then materials (MAT), then the overall total.
    for (const char* campo : {"HORAS_TALLER", "PRECIO_HORA", "IMPORTE_MOB", "DESCUENTO_MOB", "BASE_IMPONIBLE_MOB",
                              "IMPUESTOS_MOB", "TOTAL_MOB", "IMPORTE_MAT", "DESCUENTO_MAT", "BASE_IMPONIBLE_MAT",
                              "IMPUESTOS_MAT", "TOTAL_MAT", "TOTAL"}) {
      fila << Importe(l.FieldByName(campo));
    }
    lineas.TrabajosExternos.push_back(fila);
    lineas.TrabajosTexto << Texto(l.FieldByName("TRABAJO"));
  });
  leer(tipo.TareasHisto, [&](engine::TEngineQuery& l) { lineas.Tareas << Texto(l.FieldByName("S_TAREA")); });
  leer(tipo.OtrasTareasHisto, [&](engine::TEngineQuery& l) { lineas.OtrasTareas << Texto(l.FieldByName("S_TAREA")); });
  return lineas;
}

// Shows the chosen record, or clears the detail when r is null: no lines, empty total and notes,
// and code 0 for the line totals.
void TPaginaHistoMantto::AlElegirRegistro(const TRegistroHistoMantto* r) {
  const int mantto = r == nullptr ? 0 : r->CodMantto;
  lineas_ = r == nullptr ? TLineasHistoMantto{} : LineasHistoMantto(ctx_, TipoManttoVehiculo(), mantto, Dueno());
  // The amounts of the record's lines.
  MostrarTotalesLineasMantto(ctx_, estado_, true, mantto, Dueno(), filtro_);
  estado_.PonerTexto("LblTotal", r == nullptr ? QString() : common::FormatearImporte(r->Total));
  estado_.PonerTexto("MemoNotas", r == nullptr ? QString() : r->Observaciones);
  // Runs on each change of record because the scanned document's action depends on the record
  // chosen, not just on the list.
  ActivarAcciones();
}

void TPaginaHistoMantto::ActivarAcciones() {
  app::lists::TConteosRegistro c;
  c.Maestros = static_cast<long long>(Duenos().size());
  c.Registros = static_cast<long long>(Registros().size());
  c.Filtrado = filtro_.Activo();
  // Without a current record DocAnverso keeps its default, so no document of an earlier record is
  // carried over.
  if (const TRegistroHistoMantto* r = RegistroActual()) c.DocAnverso = r->Anverso;
  app::lists::ActivarAccionesRegistro(&estado_, c, ctx_.Config().Almacen_Repu, {});
  // Set after the shared rules have run, so the page's own conditions decide these two actions.
  estado_.HabilitarAccion("AccionEliminarFiltroHistoMantto", filtro_.Activo());
  estado_.HabilitarAccion("AccionVisualizarDatos", !Registros().empty());
}

// Answers false for a column without an order, and then saves and reads nothing. Otherwise the
// order goes to the "HistoMatri" section, where Mostrar reads it, and the whole page is refreshed.
bool TPaginaHistoMantto::ClicTituloVehiculos(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(kOrdenesVehiculos, columna);
  if (o == nullptr) return false;
  indice_matri_ = QLatin1String(o->indice);
  platform::TIniFile(ini_).WriteString("HistoMatri", "IndiceMatri", indice_matri_);
  Refrescar();
  return true;
}

bool TPaginaHistoMantto::ClicTituloRegistros(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(kOrdenesRegistros, columna);
  if (o == nullptr) return false;
  indice_ = QLatin1String(o->indice);
  Escribir("Indice", indice_);
  // Only the records are read again, since their order does not touch the vehicle list.
  LeerRegistros();
  return true;
}

// Pages 2, 3 and 4 have fixed heights; pages 0 and 1 use the saved one, with 275 as the least. A
// saved 400 gives 400 on page 0, 275 on page 2 and 290 on page 3, and a saved 0 gives 275 on page
// 0.
int TPaginaHistoMantto::AlturaDetalle() const {
  if (pagina_ == 3) return 290;
  if (pagina_ == 2 || pagina_ == 4) return 275;
  return std::max(altura_detalle_, 275);
}

void TPaginaHistoMantto::CambiarPagina(int pagina) {
  // Stored as given; the range is enforced when Mostrar reads it back.
  pagina_ = pagina;
  estado_.PonerPaginaActiva("PcHistoMantto", pagina);
  Escribir("Pagina", QString::number(pagina));
}

void TPaginaHistoMantto::MoverDetalle(int altura) {
  // Page 3 has its own height, so moving the divider there must not overwrite the height saved for
  // the others.
  if (pagina_ == 3) return;
  // The minimum is applied before saving too: a drag to 120 is stored as 275.
  altura_detalle_ = std::max(altura, 275);
  Escribir("Alto", QString::number(altura_detalle_));
}

void TPaginaHistoMantto::MoverVehiculos(int ancho) {
  ancho_vehiculos_ = ancho;
  Escribir("Ancho", QString::number(ancho));
}

void TPaginaHistoMantto::MoverTareas(int ancho) {
  ancho_tareas_ = ancho;
  Escribir("PnlTareas", QString::number(ancho));
}

void TPaginaHistoMantto::Redimensionar(int alto, int ancho) {
  alto_ = alto;
  ancho_ = ancho;
  // Deferred mode collects both sizes, and UpdateFile then writes them in one go; leaving that
  // call out would lose them.
  platform::TIniFile ini(ini_, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kSeccion, "FormAlto", QString::number(alto));
  ini.WriteString(kSeccion, "FormAncho", QString::number(ancho));
  ini.UpdateFile();
}

void TPaginaHistoMantto::AplicarFiltro(const TFiltroMantto& filtro) {
  // Has to be in place before Refrescar, because the records query and the hint both read filtro_.
  filtro_ = filtro;
  platform::TIniFile ini(ini_, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kSeccion, "Taller", QString::number(filtro_.Taller));
  ini.WriteString(kSeccion, "FechaDel", common::TextoFecha(filtro_.Desde));
  ini.WriteString(kSeccion, "FechaAl", common::TextoFecha(filtro_.Hasta));
  ini.UpdateFile();
  Refrescar();
}

// Goes through AplicarFiltro so the empty filter is saved as well; otherwise the old one would
// return at the next Mostrar.
void TPaginaHistoMantto::QuitarFiltro() { AplicarFiltro({}); }

// Lets the caller's function search in a query of its own and then chooses the vehicle it stopped
// on. With an empty list, no function or no match it answers false and the current vehicle stays
// chosen.
bool TPaginaHistoMantto::BuscarVehiculo(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (!common::HayRegistros(static_cast<long long>(Duenos().size()))) return false;
  TConsulta q(ctx_, TBase::Principal);
  ConsultaVehiculos(q);
  // Starts from the vehicle on screen, so a search that continues forward goes on from there
  // instead of from the first row.
  q.q().Locate("COD_MATRI", Dueno());
  if (!buscar || !buscar(q.q())) return false;
  // Relies on the function leaving the cursor on the row it found, as the vehicle is read from
  // that position.
  ElegirDueno(Entero(q.Campo("COD_MATRI")));
  estado_.HabilitarAccion("AccionRepiteBuscarHistoMatri", true);
  return true;
}

QString TPaginaHistoMantto::DocumentoEscaneado() const {
  const TRegistroHistoMantto* r = RegistroActual();
  // Without a current record an empty name is passed on, so the kit deals with both cases, no
  // record and no document.
  return kit::DocumentoEscaneado(r != nullptr ? r->Anverso : QString());
}

}  // namespace mantto
