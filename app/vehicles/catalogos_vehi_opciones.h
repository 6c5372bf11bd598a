// The window settings the owners and service-company lists and the tool
// history keep in the workstation's DatosLocales\Config.ini: width and
// height under keys of their own, never below the window's minimum (a
// missing key reads as 0), and the size of a panel kept within its bounds.
#pragma once

#include <QString>

namespace vehicles {

struct TClavesTamano {
  QString seccion;
  QString ancho;  // key of the width
  QString alto;   // key of the height
  int ancho_minimo = 0;
  int alto_minimo = 0;
};

struct TTamanoLista {
  int ancho = 0;
  int alto = 0;
};

TTamanoLista LeerTamanoLista(const QString& ini, const TClavesTamano& claves);
void GuardarTamanoLista(const QString& ini, const TClavesTamano& claves, const TTamanoLista& tamano);

// A panel's width or height under `clave`, within [minimo, maximo].
int LeerMedidaPanel(const QString& ini, const QString& seccion, const QString& clave, int minimo, int maximo);
void GuardarMedidaPanel(const QString& ini, const QString& seccion, const QString& clave, int medida);

}  // namespace vehicles
