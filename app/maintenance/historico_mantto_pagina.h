// The maintenance history page ("Historico de Mantenimientos", page code 81
// while it is open): the vehicles with history (HistoMatriculas, under the
// vehicle-history filter), the history records of the selected one within
// the page's workshop and dates, the current record's lines, tasks, notes
// and amounts, the record count, the total of the records shown and the
// page's actions.
//
// The page writes what it shows into its TPageState and keeps its settings
// in section "HistoManttoVehi" of the workstation's Config.ini (the vehicle
// order in "HistoMatri", the vehicle-history filter is read from
// "HistoMatriculas"). The history lines of a record are those carrying the
// record's COD_MANTTO and the vehicle's code.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/historico_duenos.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/pagina_mantenimiento.h"

namespace mantto {

inline constexpr std::uint8_t kPaginaHistoMantto = 81;

// The vehicle-history filter shared by the history screens (the kit's).
using kit::LeerFiltroHistoVehiculos;

struct TVehiculoHistoMantto {
  int CodMatri = 0;
  QString Matricula, CodUnidad, STipoVehi, SEmpresa;
};

struct TRegistroHistoMantto {
  int Codigo = 0;     // HistoMantto's own code
  int CodMantto = 0;  // the code its lines carry
  QDate Fecha;
  int Kilometros = 0;
  double Horas = 0, Total = 0;
  QString Factura, STaller, Anverso, Observaciones;
};

// The grid texts of the current record's lines, one row per line.
// ManoObra: Fecha, Operario, Horas Trabajo, Precio Hora, Importe, % Descto.,
// Descuento, Base Imponible, % Aplicado, Impuestos, Total. Materiales:
// Fecha, Material, Tipo, Medida, Cantidad, Precio, Importe, % Descto.,
// Descuento, Base Imponible, % Aplic., Impuestos, Total, Proveedor.
// TrabajosExternos: Entrada, Salida, Taller, Horas, Precio, then labour's
// and materials' Importe, Descto., Base Impo., Impuestos, Total, and the
// line's total. FichasMateriales (the record viewer's): Fecha, Referencia
// artículo, Artículo, Familia, Tipo, Medida, Proveedor, Cod. de Barras,
// Cantidad, Precio, Importe, % Dcto, Descuento, Base Imponible, % Aplicado,
// Impuestos, Total, Notas, "SI" / "NO" (taken from the warehouse). The
// rates are those of the line's discount and tax codes, blank without one.
struct TLineasHistoMantto {
  std::vector<QStringList> ManoObra, Materiales, TrabajosExternos, FichasMateriales;
  QStringList NotasManoObra, NotasMateriales, TrabajosTexto;
  QStringList Tareas, OtrasTareas;
};

// The lines of the history record `codMantto` of master `clave` (a
// vehicle's code, or an archived machine's COD_EQUI) from the kind's
// history line and task tables, in their order of entry.
TLineasHistoMantto LineasHistoMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo, int codMantto,
                                     int clave);

class TPaginaHistoMantto : public kit::THistoDuenos<TVehiculoHistoMantto, TRegistroHistoMantto> {
 public:
  TPaginaHistoMantto(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);
  // Gives the page code back when still open.
  ~TPaginaHistoMantto() override;

  // Settings, page code 81, the vehicles and the first one's records.
  void Mostrar();
  // The page closes: the page code it replaced comes back.
  void Cerrar();
  // The vehicle-history filter changed (the main window's filter actions):
  // read again, with the vehicle grid's hint, and the vehicles refreshed.
  // (Refrescar, after a return or a deletion: the vehicles and records
  // again, keeping the selected vehicle when it is still there.)
  void RefrescarFiltroVehiculos();

  void ElegirVehiculo(int codMatri) { ElegirDueno(codMatri); }
  const std::vector<TVehiculoHistoMantto>& Vehiculos() const { return Duenos(); }
  int Vehiculo() const { return Dueno(); }
  const TLineasHistoMantto& Lineas() const { return lineas_; }
  const TFiltroMantto& Filtro() const { return filtro_; }
  const QString& IndiceRegistros() const { return indice_; }
  const QString& IndiceVehiculos() const { return indice_matri_; }
  int Pagina() const { return pagina_; }
  // The detail panel: 290 (at least) on "Importes", 275 on the external
  // work and the notes, the saved height (at least 275) otherwise.
  int AlturaDetalle() const;
  int AnchoVehiculos() const { return ancho_vehiculos_; }
  int AnchoTareas() const { return ancho_tareas_; }
  int AltoVentana() const { return alto_; }
  int AnchoVentana() const { return ancho_; }

  // ---- Inputs
  // A title click: the columns with an order change it (and save it);
  // true for those, false for the rest (the order stays).
  bool ClicTituloVehiculos(const QString& columna);
  bool ClicTituloRegistros(const QString& columna);
  void CambiarPagina(int pagina);
  void MoverDetalle(int altura);  // not saved while "Importes" shows
  void MoverVehiculos(int ancho);
  void MoverTareas(int ancho);
  void Redimensionar(int alto, int ancho);
  // The filter dialog was accepted (the criteria are saved) / removed.
  void AplicarFiltro(const TFiltroMantto& filtro);
  void QuitarFiltro();

  // "Buscar" (modo 0) and "Repetir Busqueda" (1) over the vehicles as the
  // page lists them: `buscar` runs the find dialog on them, standing on the
  // selected vehicle; the vehicle it finds becomes the selected one. With
  // no vehicle: "No hay registros disponibles en esta base de datos".
  bool BuscarVehiculo(const std::function<bool(engine::TDataSet& vehiculos)>& buscar);

  // "Eliminar": only with the delete right; otherwise nothing at all.
  bool PuedeEliminar() const { return ctx_.estado->fEliminar(); }
  // The record's scanned document when the file exists; else the message.
  QString DocumentoEscaneado() const;

 protected:
  std::vector<TVehiculoHistoMantto> LeerListaDuenos() override;
  int CodigoDueno(const TVehiculoHistoMantto& v) const override { return v.CodMatri; }
  std::vector<TRegistroHistoMantto> LeerListaRegistros(int vehiculo) override;
  void AlLeerDuenos() override;
  void AlLeerRegistros() override;
  void AlElegirRegistro(const TRegistroHistoMantto* registro) override;

 private:
  void LeerFiltroVehiculos();
  // The page's vehicles, in its order (HistoMatriculas under the filter).
  void ConsultaVehiculos(calc::TConsulta& q) const;
  void Escribir(const QString& clave, const QString& valor) const;
  void ActivarAcciones();

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  kit::TPantallaHistorico pantalla_;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  TLineasHistoMantto lineas_;
  TFiltroMantto filtro_;
  QString indice_, indice_matri_;
  int pagina_ = 0, altura_detalle_ = 0, ancho_vehiculos_ = 0, ancho_tareas_ = 0, alto_ = 0, ancho_ = 0;
};

}  // namespace mantto
