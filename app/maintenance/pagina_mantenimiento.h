// The maintenance page ("Mantenimiento", page code 15): the maintenance
// records of the vehicle selected in the main window, filtered by workshop
// and dates, sorted by a grid column, with the current record's lines and
// amounts, its count, the list total and the page's actions.
//
// The page writes what it shows into its TPageState (texts by component
// name, actions, grid hints) and keeps its own settings in the section
// "ManttoVehi" of the workstation's Config.ini. The window asks it before
// opening the record editor (rights, empty list) and tells it the
// editor's outcome.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/tipo_mantto.h"

namespace engine {
class TDataSet;
}

namespace mantto {

inline constexpr std::uint8_t kPaginaMantto = 15;
// The detail's amounts page ("Importes"): the current record's lines'
// amounts are read while it shows.
inline constexpr int kPaginaImportes = 3;

struct TFiltroMantto {
  int Taller = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Taller > 0 || Desde.isValid() || Hasta.isValid(); }
};

// One listed record.
struct TFilaMantto {
  int Codigo = 0;
  QString NumPedido;
  QDate Fecha;
  int Kilometros = 0;  // vehicles only
  double Horas = 0;
  double Total = 0;
  QString Factura, STaller, Anverso, Reverso, Observaciones;
};

// The sort order of a grid column: the index of Mantenimiento and its
// company-first ("Empre_") or vehicle-first ("Matri_") variant; empty for
// a column that does not sort.
struct TOrdenMantto {
  QString Indice, IndiceEmpre;
};
TOrdenMantto OrdenColumnaMantto(const QString& columna, bool empresas);

// Names of the amount labels of the "Importes" page.
extern const std::array<QString, 6> kEtiquetasManoObra;
extern const std::array<QString, 5> kEtiquetasMateriales;
extern const std::array<QString, 11> kEtiquetasTrabajoExterno;

// The amounts of record `registro`'s lines (labour, materials, external
// work of vehicle `vehiculo`, within the filter's dates) on a page's labels
// above: from the live line tables, or from their history twins.
void MostrarTotalesLineasMantto(const calc::CalcContext& ctx, app::lists::TPageState& estado, bool historico,
                                int registro, int vehiculo, const TFiltroMantto& filtro);
// The same over the record kind's line tables (a machine's: `clave` is
// the machine's CODIGO).
void MostrarTotalesLineasMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo,
                                app::lists::TPageState& estado, bool historico, int registro, int clave,
                                const TFiltroMantto& filtro);

class TPaginaMantenimiento {
 public:
  // rutaIni: the workstation's Config.ini; tipo: a vehicle's records or a
  // machine's (the machines' page: the "vehicle" below is the machine).
  TPaginaMantenimiento(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni,
                       const TTipoMantto& tipo = TipoManttoVehiculo());

  // Shows the page for the vehicle: settings, order, list, hints, actions.
  void Mostrar(int vehiculo);
  // Another master (vehicle or machine) on the page shown: its list.
  void CambiarMaestro(int vehiculo);
  const TTipoMantto& Tipo() const { return tipo_; }
  // The list again (after a change), positioned on its newest record.
  void Refrescar();
  // The current record changed: its tasks, its lines' amounts (while the
  // amounts page shows) and the actions.
  void MostrarDatos(int registro);

  int Vehiculo() const { return vehiculo_; }
  const std::vector<TFilaMantto>& Filas() const { return filas_; }
  int Actual() const { return actual_; }
  const TFiltroMantto& Filtro() const { return filtro_; }
  const TOrdenMantto& Orden() const { return orden_; }
  // The vehicles' index saved by the vehicles page.
  const QString& OrdenVehiculos() const { return orden_vehiculos_; }
  int Pagina() const { return pagina_; }
  // Detail panel height: the kind's own while the amounts page shows.
  int AlturaDetalle() const { return pagina_ == kPaginaImportes ? tipo_.AlturaImportes : altura_detalle_; }
  // "Total Mantto.: " and the listed records' total, as the page shows it.
  QString TextoTotal() const;
  int AnchoTareas() const { return ancho_tareas_; }
  int AlturaOtrasTareas() const { return altura_otras_; }
  // The current record's tasks done ("Tareas de Mantenimiento") and other
  // tasks ("Otras Tareas"), in the order they were entered.
  const QStringList& Tareas() const { return tareas_; }
  const QStringList& OtrasTareas() const { return otras_tareas_; }

  // ---- Inputs
  void ClicTitulo(const QString& columna);
  // Another detail page; the amounts page reads the amounts.
  void CambiarPagina(int pagina);
  void MoverDetalle(int altura);  // not saved while the amounts page shows
  void MoverTareas(int ancho);
  void MoverOtrasTareas(int altura);
  // The filter dialog was accepted / the filter is removed.
  void AplicarFiltro(const TFiltroMantto& filtro);
  void QuitarFiltro();

  // ---- Before opening the editor (rights, "vacía" messages): may it open?
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  // Deletes every record listed, each as the editor's delete does.
  bool EliminarTodos();
  // The record's scanned document, when it exists; else the message.
  QString DocumentoEscaneado() const;
  // "Buscar" / "Buscar Siguiente": `buscar` gets the listed records standing
  // on the current one (the search dialog decides where it starts) and
  // answers whether it found a row; the row found becomes the current
  // record and "Buscar Siguiente" is enabled. An empty list shows the
  // no-records message and searches nothing.
  bool Buscar(const std::function<bool(engine::TDataSet& registros)>& buscar);

 private:
  bool ConDerecho(bool derecho) const;
  bool ConRegistros(const QString& titulo) const;
  void Escribir(const QString& clave, const QString& valor) const;
  void ActivarAcciones();
  void MostrarImportes();
  // The listed records' query (vehicle, filter, order), ready to open.
  void Consultar(calc::TConsulta& q) const;
  QStringList LeerTareas(const char* tabla, int registro) const;
  QString LineaInfo() const;
  const kit::TOrdenColumna* OrdenDeIndice(const QString& indice) const;

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  const TTipoMantto& tipo_;
  int vehiculo_ = 0;
  std::vector<TFilaMantto> filas_;
  int actual_ = 0;
  QStringList tareas_, otras_tareas_;
  TFiltroMantto filtro_;
  TOrdenMantto orden_;
  QString orden_vehiculos_;
  int pagina_ = 0;
  int altura_detalle_ = 0, ancho_tareas_ = 0, altura_otras_ = 0;
};

}  // namespace mantto
