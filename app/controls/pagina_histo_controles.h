// The controls history page ("Histórico de Controles", page code 31 while it
// is open): the archived vehicles under the vehicle-history filter, the
// history rows of the selected one within the page's control type and
// renewal dates, the current row's amounts and observations, the count and
// total; the deletions (one row; the vehicle's rows or every vehicle's
// within a filter accepted then) and the history notes of a row's vehicle
// and type.
//
// Settings: section "HistoControlesVehi" of the workstation's Config.ini
// (Empresa, TipoControl, FechaDel, FechaAl, Indice).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/orden_columnas.h"
#include "app/shell/estado_programa.h"

namespace controles {

inline constexpr std::uint8_t kPaginaHistoControles = 31;

struct TFiltroHistoControles {
  int Empresa = 0, Tipo = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Empresa > 0 || Tipo > 0 || Desde.isValid() || Hasta.isValid(); }
};

struct THistoControl {
  int Codigo = 0, Tipo = 0;
  QString HayNotas, EmpreServ, STipo, Poliza, Observaciones, Anverso, Reverso;
  QDate Renovacion, Caducidad;
  double Importe = 0, Emisiones = 0, Base = 0, Impuestos = 0, TasaTrafico = 0, Consorcio = 0, Total = 0;
};

struct TNotaHistoControl {
  int Codigo = 0;
  QString CodUnidad, Matricula, Control, Notas;
  QDate Caduca, NuevaFecha;
  QDate Modificado;
};
// The history notes of a vehicle and control type, by expiry.
std::vector<TNotaHistoControl> NotasHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo);
// "Eliminar" of the notes window: rights, the question ("¿Desea eliminar el
// registr seleccionado?"); true when the note was deleted.
bool EliminarNotaHistoControl(const calc::CalcContext& ctx, int codigo);

class TPaginaHistoControles {
 public:
  TPaginaHistoControles(const calc::CalcContext& ctx, QString rutaIni);
  ~TPaginaHistoControles();

  void Mostrar();
  void Cerrar();
  void Refrescar();
  void ElegirVehiculo(int codMatri);
  void ElegirRegistro(int codigo);

  const std::vector<kit::TVehiculoHisto>& Vehiculos() const { return vehiculos_; }
  const std::vector<THistoControl>& Registros() const { return registros_; }
  int Vehiculo() const { return vehiculo_; }
  const THistoControl* RegistroActual() const;
  const TFiltroHistoControles& Filtro() const { return filtro_; }
  QString Total() const { return total_; }        // "Total Controles: 1.899,70 "
  QString Info() const { return info_; }          // " Histórico de Controles - " + the vehicle
  QString HintRejilla() const;                    // "Filtro aplicado:" and the criteria, or ""
  const app::shell::TFiltroVehiculos& FiltroVehiculos() const { return filtro_vehiculos_; }

  void ClicTitulo(const QString& columna);
  // The filter accepted (saved) / removed (company too).
  void AplicarFiltro(const TFiltroHistoControles& filtro);
  void QuitarFiltro();

  // Each deletion checks the delete right and the emptiness, asks, and for
  // the bulk ones runs `filtrar` (the filter dialog over the page's
  // criteria; false when cancelled: nothing deleted). The rows deleted.
  int EliminarUno();
  int EliminarVehiculo(const std::function<bool(TFiltroHistoControles&)>& filtrar);
  int EliminarTodos(const std::function<bool(TFiltroHistoControles&)>& filtrar);

  // "Notas": the create or modify right ("Operación no permitida a este
  // usuario" otherwise).
  bool PuedeNotas() const;
  QString DocumentoEscaneado(bool anverso) const;

 private:
  void LeerRegistros();
  void Escribir(const QString& clave, const QString& valor) const;

  calc::CalcContext ctx_;
  QString ini_;
  bool abierta_ = false;
  std::uint8_t pantalla_anterior_ = 0;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  std::vector<kit::TVehiculoHisto> vehiculos_;
  std::vector<THistoControl> registros_;
  int vehiculo_ = 0, actual_ = 0;
  TFiltroHistoControles filtro_;
  QString total_, info_;
  kit::TOrdenColumnas orden_;
};

}  // namespace controles
