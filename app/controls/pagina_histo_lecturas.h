// The readings history page ("Histórico de Kilómetros / Horas de Trabajo",
// page code 88 while open): the archived vehicles under the vehicle-history
// filter, the selected one's history kilometre readings (with the trailer
// rows of the current one) and hour readings within each page's date range,
// with their counts and the hours' total; deleting one reading or trailer
// row, and bringing readings back ("Vehículo Seleccionado" or every
// archived vehicle) after the rights, the emptiness check and the question.
//
// The archived vehicles can be narrowed to a company (the filter
// dialog's company criterion) and searched by their texts.
//
// Settings: sections "HistoKmVehi" and "HistoHorasVehi" of the
// workstation's Config.ini (FechaDel, FechaAl; HistoKmVehi also Empresa).
#pragma once

#include <QDate>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/controls/pagina_lecturas.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/orden_columnas.h"

namespace controles {

inline constexpr std::uint8_t kPaginaHistoLecturas = 88;

class TPaginaHistoLecturas {
 public:
  TPaginaHistoLecturas(const calc::CalcContext& ctx, QString rutaIni);
  ~TPaginaHistoLecturas();

  // Settings, page code 88; `vehiculoPrincipal` (the main window's vehicle)
  // is selected when it is archived, else the first archived vehicle.
  void Mostrar(int vehiculoPrincipal);
  void Cerrar();

  // The window's size, kept as HistoKmVehi FormWidht / FormHeight; never
  // below 800 x 600 (nothing kept: that smallest size).
  static constexpr int kAnchoMinimo = 800, kAltoMinimo = 600;
  QSize Tamano() const;
  void GuardarTamano(const QSize& tamano) const;
  void Refrescar();
  void ElegirVehiculo(int codMatri);

  // A title of the archived vehicles clicked, by its field: the plate, the
  // unit code, the type ("Orden_TipoVehi") and the company
  // ("Orden_Empre_Matri") sort; the order is kept (HistoMatri /
  // IndiceMatri, shared by the history screens).
  void ClicTituloMatri(const QString& columna);
  const QString& IndiceMatri() const { return orden_matri_.Indice(); }
  const std::vector<kit::TVehiculoHisto>& Vehiculos() const { return vehiculos_; }
  int Vehiculo() const { return vehiculo_; }
  // The pages the archived vehicle's counting uses: its archived copy's
  // CONTROL_MANTTO, or the vehicle's own when the copy holds none.
  THojasLecturas Hojas() const { return HojasLecturas(control_); }
  const std::vector<TFilaKm>& Km() const { return km_; }
  const std::vector<TFilaHoras>& Horas() const { return horas_; }
  // The history trailer rows of a history reading (HistoKilometros.CODIGO).
  std::vector<TFilaRemolque> Remolques(int lectura) const;
  double TotalHoras() const;

  const TRangoLecturas& Rango(bool horas) const { return horas ? rango_horas_ : rango_km_; }
  void Filtrar(bool horas, const TRangoLecturas& rango);
  // The filter dialog accepted: the page's range and the company (0: none).
  void Filtrar(bool horas, const TRangoLecturas& rango, int empresa);
  // The page's range and the company cleared.
  void QuitarFiltro(bool horas);
  int Empresa() const { return empresa_; }
  // The vehicle-history filter with the company criterion in force.
  app::shell::TFiltroVehiculos FiltroVehiculos() const;

  // "Buscar Matrícula" / "Repetir Busqueda": `buscar` searches the listed
  // archived vehicles (a data set of HistoMatriculas, on the current
  // vehicle); the vehicle it stops on becomes current. True when found.
  bool Buscar(const std::function<bool(engine::TDataSet&)>& buscar);

  // "Eliminar": the delete right, the emptiness message, the question; true
  // when deleted (a kilometre reading with its trailer rows).
  bool EliminarKm(int lectura);
  bool EliminarHoras(int lectura);
  bool EliminarRemolque(int fila);

  // "Restaurar en Bd Original": the create (hours: or modify) right; "No
  // hay datos en el Histórico para Restaurar" with nothing shown; the hour
  // return runs `filtrar` first (a cancel stops it); the question; then
  // the readings of the selected archived vehicle (todos: of every archived
  // vehicle of its company, or of all when it has none) within the range
  // come back with new codes. The readings returned.
  int Restaurar(bool horas, bool todos, const std::function<bool(TRangoLecturas&)>& filtrar);

 private:
  void LeerLecturas();
  void Escribir(bool horas) const;
  // The archived vehicles a return takes (0: every vehicle).
  std::vector<int> VehiculosRestaurar(bool todos) const;

  calc::CalcContext ctx_;
  QString ini_;
  bool abierta_ = false;
  std::uint8_t pantalla_anterior_ = 0;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  std::vector<kit::TVehiculoHisto> vehiculos_;
  int vehiculo_ = 0;
  std::optional<int> control_;
  std::vector<TFilaKm> km_;
  std::vector<TFilaHoras> horas_;
  TRangoLecturas rango_km_, rango_horas_;
  int empresa_ = 0;
  kit::TOrdenColumnas orden_matri_;
};

}  // namespace controles
